#include "app/settings/view/SettingsWindow.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ww {

SettingsWindow::SettingsWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      tabs_(new QTabWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(tabs_);
    tabs_->setDocumentMode(false);
    tabs_->setUsesScrollButtons(false);
    setFixedSize(contentSize);
}

void SettingsWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (!closeCheck_ || closeCheck_())
        hide();
}

void SettingsWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        emit paletteChanged();
    QWidget::changeEvent(event);
}

} // namespace ww
