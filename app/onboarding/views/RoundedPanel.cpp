/*
 * Fills the widget's whole area with one antialiased rounded rectangle; colour and radius are
 * fixed at construction, so another fill needs another panel.
 */
#include "app/onboarding/views/RoundedPanel.h"

#include <QPainter>
#include <QPainterPath>

namespace ww {

RoundedPanel::RoundedPanel(QColor fill, qreal radius, QWidget *parent) : QWidget(parent), fill_(fill), radius_(radius) {}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.fillPath(path, fill_);
}

} // namespace ww
