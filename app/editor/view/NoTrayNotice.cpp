/*
 * Builds a tinted box with a symbol beside a wrapping message and a dismiss button. Texts come in
 * through applyStrings; colours are worked out in updateLook, at construction and again on every
 * palette change. Dismissing only hides the box, so it can be shown again.
 */
#include "app/editor/view/NoTrayNotice.h"

#include "app/editor/MainStrings.h"
#include "app/editor/view/Look.h"
#include "app/symbols/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ww {

NoTrayNotice::NoTrayNotice(QWidget *parent)
    : RoundedBox(10, parent), icon_(new QLabel(this)), message_(Look::styledLabel(Look::TextStyle::callout, this)),
      dismiss_(new QPushButton(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);
    row->addWidget(icon_, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(message_);
    dismiss_->setAutoDefault(false);
    column->addWidget(dismiss_, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    connect(dismiss_, &QPushButton::clicked, this, &QWidget::hide);
    // An explicit hide keeps the notice hidden when its parent is shown; it needs its own show
    // call.
    setVisible(false);
    updateLook();
}

void NoTrayNotice::applyStrings(const MainStrings &strings)
{
    message_->setText(strings.noTrayNotice);
    message_->setAccessibleName(strings.noTrayNotice);
    Look::setTitle(dismiss_, strings.dismiss);
}

void NoTrayNotice::changeEvent(QEvent *event)
{
    RoundedBox::changeEvent(event);
    // updateLook sets no palette on this widget, so it cannot set off this event again.
    if (event->type() == QEvent::PaletteChange)
        updateLook();
}

void NoTrayNotice::updateLook()
{
    // Mostly the window shows through: a channel at 1.0 under an accent channel at 0 comes out at
    // 0.88.
    const QColor fill = Look::withAlpha(Look::accent(palette()), 0.12);
    setFill(fill);
    // The symbol stands out from the notice's own tinted fill.
    const QColor accent = contrast::readableOn(Look::accent(palette()), Look::over(palette().color(QPalette::Window), fill), contrast::forControls);
    // One text line high, so the top-aligned symbol sits beside the message's first line.
    const int size = message_->fontMetrics().height();
    icon_->setPixmap(symbolIcon(QStringLiteral("info.circle.fill"), accent).pixmap(QSize(size, size), devicePixelRatioF()));
}

} // namespace ww
