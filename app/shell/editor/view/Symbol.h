#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace ww {

// A monochrome symbol from resources/symbols/NAME.svg drawn in `color` (its "currentColor"), with
// `knockout` for the marks cut out of a filled symbol; sharp at 1x, 2x and 3x.
QIcon symbolIcon(const QString &name, const QColor &color, const QColor &knockout = Qt::white);

} // namespace ww
