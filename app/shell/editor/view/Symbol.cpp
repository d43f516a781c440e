/*
 * Turns an SVG resource into an icon in two given colours and keeps the result in a cache that
 * lives as long as the process. The colours are written into the SVG source before it is parsed,
 * then the drawing is rendered at several sizes and pixel ratios. The cache has no lock and
 * pixmaps belong to the GUI thread, so call it from there.
 */
#include "app/shell/editor/view/Symbol.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace ww {

QIcon symbolIcon(const QString &name, const QColor &color, const QColor &knockout)
{
    // Rows of the review panel ask for the same few symbols again and again.
    static QHash<QString, QIcon> cache;
    // The key includes the alpha, because opacity is baked into the pixels.
    const QString key = name + color.name(QColor::HexArgb) + knockout.name(QColor::HexArgb);
    if (const auto cached = cache.constFind(key); cached != cache.constEnd())
        return *cached;
    QFile file(QStringLiteral(":/symbols/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    // Only the RGB part goes into the SVG; the alpha is applied once, as the painter's opacity.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    svg.replace("knockoutColor", knockout.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QIcon icon;
    for (int size : {16, 24, 32}) {
        for (qreal ratio : {1.0, 2.0}) {
            QPixmap pixmap(QSize(size, size) * ratio);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setOpacity(color.alphaF());
            renderer.render(&painter);
            painter.end();
            // Set after painting, so the SVG fills the raw pixels: size 16 at ratio 2 is a 32x32
            // pixmap shown as 16x16.
            pixmap.setDevicePixelRatio(ratio);
            icon.addPixmap(pixmap);
        }
    }
    cache.insert(key, icon);
    return icon;
}

} // namespace ww
