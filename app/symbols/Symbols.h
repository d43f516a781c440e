#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace ww {

// A system symbol by name (resources/symbols/<name>.svg, a monochrome SVG) drawn in one colour at
// `size` device-independent pixels, rendered for `devicePixelRatio` so it stays sharp. A null pixmap
// when there is no such symbol.
QPixmap symbolPixmap(const QString &name, QSize size, const QColor &color, qreal devicePixelRatio);

} // namespace ww
