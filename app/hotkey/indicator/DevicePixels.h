#pragma once

#include <QRectF>

#include <vector>

namespace ww {

// A screen as Qt lays the desktop out: its top-left corner stays where it is in device pixels,
// only its size is divided by its pixel ratio.
struct ScreenScale {
    QRectF frame; // device-independent pixels
    qreal ratio = 1;
};

// A rectangle that another program reports in device pixels (AT-SPI's screen coordinates), in this
// program's coordinates: scaled about the top-left corner of the screen that holds its mid-point,
// else of the first screen. Unchanged without screens.
QRectF fromDevicePixels(const QRectF &rect, const std::vector<ScreenScale> &screens);

} // namespace ww
