#include "app/hotkey/indicator/view/SymbolView.h"

#include "app/symbols/Symbols.h"

#include <QPainter>

namespace ww {

SymbolView::SymbolView(QString name, const QColor &color, int size, QWidget *parent)
    : QWidget(parent), name_(std::move(name)), color_(color), size_(size)
{
    setFixedSize(size, size);
}

void SymbolView::addLayer(QString name, const QColor &color)
{
    layerName_ = std::move(name);
    layerColor_ = color;
    update();
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Rendered for the device actually painted on, so a grab at ratio 2 is as sharp as the screen.
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.drawPixmap(0, 0, symbolPixmap(name_, size(), color_, ratio));
    if (!layerName_.isEmpty())
        painter.drawPixmap(0, 0, symbolPixmap(layerName_, size(), layerColor_, ratio));
}

} // namespace ww
