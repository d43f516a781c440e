/*
 * Draws a ring of eight fading ticks and turns it by moving the brightest one on. The timer
 * advances step_ and asks for a repaint, and paintEvent() derives every tick's opacity from step_
 * alone. Show and hide events start and stop the timer; step_ survives a hide, so the ring resumes
 * where it stood.
 */
#include "app/hotkey/indicator/view/BusyIndicator.h"

#include <QPainter>

namespace ww {

namespace {
constexpr int ticks = 8;
}

BusyIndicator::BusyIndicator(const QColor &color, QWidget *parent) : QWidget(parent), color_(color)
{
    setFixedSize(sizeHint());
    // Eight steps of 100 ms make one turn in 0.8 s.
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % ticks;
        update();
    });
}

void BusyIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    timer_.start();
}

void BusyIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    timer_.stop();
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    // From here on the drawing uses a 16-unit square centred on the origin, whatever the widget's
    // real size.
    painter.scale(side / 16.0, side / 16.0);
    QPen pen(color_, 1.8, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < ticks; ++i) {
        // The leading tick is solid, the ones behind it fade out.
        const int age = (step_ - i + ticks) % ticks;
        QColor tick = color_;
        // Age 0 keeps the colour's full alpha and age 7 a quarter of it. With step_ 2, tick 1 has
        // age 1 (about 0.89) and tick 3 has age (2 - 3 + 8) % 8 = 7 (0.25).
        tick.setAlphaF(color_.alphaF() * (1.0 - 0.75 * age / (ticks - 1)));
        pen.setColor(tick);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / ticks);
        // Negative y points up, so tick 0 is at twelve o'clock and the others follow clockwise, 45
        // degrees apart. The round cap adds 0.9 to the outer end, 7.5 in all, which stays inside
        // the half side of 8.
        painter.drawLine(QPointF(0, -3.6), QPointF(0, -6.6));
        painter.restore();
    }
}

} // namespace ww
