/*
 * Paints a rounded rectangle from a stored fill and outline, whose setters schedule the repaint.
 */
#include "app/editor/view/RoundedBox.h"

#include <QPainter>
#include <QPainterPath>

namespace ww {

RoundedBox::RoundedBox(qreal radius, QWidget *parent) : QWidget(parent), radius_(radius) {}

void RoundedBox::setFill(const QColor &fill)
{
    fill_ = fill;
    update();
}

void RoundedBox::setOutline(const QColor &color, qreal width)
{
    outline_ = color;
    outlineWidth_ = width;
    update();
}

void RoundedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen draws half its width on each side of the path: a width of 1 moves the shape in by 0.5,
    // so the edge does not clip it.
    const qreal inset = outlineWidth_ / 2;
    const QRectF shape = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(outlineWidth_ > 0 ? QPen(outline_, outlineWidth_) : QPen(Qt::NoPen));
    painter.setBrush(fill_);
    painter.drawRoundedRect(shape, radius_, radius_);
}

} // namespace ww
