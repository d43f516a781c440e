#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace ww {

// A system symbol by name (resources/symbols/<name>.svg, a monochrome SVG) drawn in one colour at
// `size` device-independent pixels, rendered for `devicePixelRatio` so it stays sharp. A null pixmap
// when there is no such symbol.
QPixmap symbolPixmap(const QString &name, QSize size, const QColor &color, qreal devicePixelRatio);

// The same symbol as an icon in the sizes buttons and rows use, at ratios 1 and 2. A null icon when
// there is no such symbol.
QIcon symbolIcon(const QString &name, const QColor &color);

} // namespace ww
