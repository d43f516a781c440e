#include "app/symbols/Symbols.h"

#include <QFileInfo>
#include <QHash>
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
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon symbolIcon(const QString &name, const QColor &color)
{
    // Rows of the review panel ask for the same few symbols again and again.
    static QHash<QString, QIcon> cache;
    const QString key = name + color.name(QColor::HexArgb);
    if (const auto cached = cache.constFind(key); cached != cache.constEnd())
        return *cached;
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = symbolPixmap(name, QSize(size, size), color, ratio);
            if (pixmap.isNull())
                return {};
            icon.addPixmap(pixmap);
        }
    }
    cache.insert(key, icon);
    return icon;
}

} // namespace ww
