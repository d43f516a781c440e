/*
 * Maps a rectangle from device pixels to Qt's coordinates by finding the screen under its
 * mid-point and undoing that screen's scaling.
 */
#include "app/hotkey/indicator/DevicePixels.h"

namespace ww {

QRectF fromDevicePixels(const QRectF &rect, const std::vector<ScreenScale> &screens)
{
    if (screens.empty())
        return rect;
    const QPointF middle = rect.center();
    const ScreenScale *chosen = &screens.front();
    for (const ScreenScale &screen : screens) {
        const QRectF pixels(screen.frame.topLeft(), screen.frame.size() * screen.ratio);
        // Half-open, as a screen's right and bottom edges belong to its neighbour.
        if (middle.x() >= pixels.left() && middle.x() < pixels.right() && middle.y() >= pixels.top()
            && middle.y() < pixels.bottom()) {
            chosen = &screen;
            break;
        }
    }
    const QPointF origin = chosen->frame.topLeft();
    const qreal ratio = chosen->ratio > 0 ? chosen->ratio : 1;
    // On a screen at x 1920 with ratio 2, a left edge of 2120 becomes 1920 + 200 / 2 = 2020.
    return {origin + (rect.topLeft() - origin) / ratio, rect.size() / ratio};
}

} // namespace ww
