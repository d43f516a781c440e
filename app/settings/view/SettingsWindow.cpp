#include "app/settings/view/SettingsWindow.h"

#include "app/settings/view/FormLook.h"
#include "app/widgets/ReturnPressesButton.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ww {

namespace {

// What a tab page needs besides its scrolling content (the Providers tab's footer), and its content.
int pageHeightShowingAll(const QWidget &page, int width)
{
    const auto *scroll = page.findChild<formLook::ScrollingPage *>();
    if (!scroll)
        return page.sizeHint().height();
    return page.sizeHint().height() - scroll->sizeHint().height() + scroll->heightShowingAll(width);
}

} // namespace

SettingsWindow::SettingsWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowMaximizeButtonHint),
      tabs_(new QTabWidget(this)),
      notice_(new formLook::TonedLabel(QString(), formLook::Tone::red, this))
{
    letReturnPressFocusedButtons();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(tabs_);
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setContentsMargins(4, 0, 4, 0);
    notice_->hide();
    layout->addWidget(notice_);
    tabs_->setDocumentMode(false);
    tabs_->setUsesScrollButtons(false);
    setMinimumSize(contentSize);
    resize(contentSize);
    // A tab reads its data again as it comes to the front, and may then need more room.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (isVisible())
            fitToControls();
    });
}

void SettingsWindow::setNotice(const QString &text)
{
    notice_->setText(text);
    notice_->setAccessibleName(text);
    notice_->setVisible(!text.isEmpty());
}

QSize SettingsWindow::sizeShowingEveryControl() const
{
    // Qt keeps the layouts of pages off screen as they were: rows made or texts changed there since
    // are measured afresh, in the style's look.
    ensurePolished();
    for (QWidget *child : findChildren<QWidget *>()) {
        child->ensurePolished();
        child->updateGeometry();
    }
    const QMargins margins = layout()->contentsMargins();
    int widestPage = 0;
    int tallestPage = 0;
    for (int i = 0; i < tabs_->count(); ++i) {
        widestPage = std::max(widestPage, tabs_->widget(i)->sizeHint().width());
        tallestPage = std::max(tallestPage, tabs_->widget(i)->sizeHint().height());
    }
    // The tab bar and the pane's frame around the pages: as laid out once the window is on screen,
    // else as the tab view's size hint tells them.
    const QSize tabsHint = tabs_->sizeHint();
    int chromeWidth = std::max(0, tabsHint.width() - std::max(widestPage, tabs_->tabBar()->sizeHint().width()));
    int chromeHeight = std::max(0, tabsHint.height() - tallestPage);
    if (const QWidget *shown = tabs_->currentWidget(); shown && isVisible()) {
        chromeWidth = tabs_->width() - shown->width();
        chromeHeight = tabs_->height() - shown->height();
    }

    const int windowWidth = std::max({contentSize.width(), minimumSizeHint().width(), width()});
    const int pageWidth = windowWidth - margins.left() - margins.right() - chromeWidth;
    int needed = 0;
    for (int i = 0; i < tabs_->count(); ++i)
        needed = std::max(needed, pageHeightShowingAll(*tabs_->widget(i), pageWidth));
    if (!notice_->isHidden())
        needed += layout()->spacing() + notice_->heightForWidth(windowWidth - margins.left() - margins.right());
    return QSize(windowWidth, std::max(contentSize.height(), margins.top() + margins.bottom() + chromeHeight + needed));
}

void SettingsWindow::fitToControls()
{
    // Set by hand, so the layout's own minimum is taken in here, once the texts are known.
    const QSize least = contentSize.expandedTo(layout()->totalMinimumSize());
    setMinimumSize(least);
    QSize wanted = sizeShowingEveryControl();
    if (const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // The title bar takes part of the screen too; beyond that the pages scroll.
        const QSize room = shown->availableGeometry().size() - QSize(16, 48);
        wanted = wanted.boundedTo(room);
    }
    resize(size().expandedTo(wanted.expandedTo(least)));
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
