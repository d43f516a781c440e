/*
 * Renders an SVG resource as a single-colour pixmap. The SVG's own colours do not matter: only the
 * coverage of its shape is kept and then filled with the given colour.
 */
#include "app/symbols/Symbols.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace ww {

QPixmap symbolPixmap(const QString &name, QSize size, const QColor &color, qreal devicePixelRatio)
{
    const QString path = QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
    if (!QFileInfo(path).isFile())
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    // Sized in real pixels: 16x16 at ratio 2 gives 32x32.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // The symbol's shape, filled with the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // Set last, so that rendering and filling above work in raw pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace ww
