#include "app/widgets/OutlinedCheckBox.h"

#include "app/widgets/Contrast.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace ww {

OutlinedCheckBox::OutlinedCheckBox(QWidget *parent) : QCheckBox(parent) {}

void OutlinedCheckBox::paintEvent(QPaintEvent *event)
{
    QCheckBox::paintEvent(event);
    if (!isEnabled())
        return; // a turned-off box may look faint
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    // A margin over 3:1 on the window or on a section's fill, whichever is nearer the text.
    const QColor edge = contrast::dimmedOn(palette().color(QPalette::WindowText), contrast::nearerBackground(palette()), contrast::forText);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

} // namespace ww
