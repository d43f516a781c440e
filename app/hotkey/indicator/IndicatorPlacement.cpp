#include "app/hotkey/indicator/IndicatorPlacement.h"

#include <algorithm>

namespace ww {

namespace {

constexpr qreal gap = 6;

// Half-open, as a screen's right and bottom edges belong to its neighbour.
bool holds(const QRectF &frame, const QPointF &point)
{
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top() && point.y() < frame.bottom();
}

qreal squaredDistance(const QRectF &frame, const QPointF &point)
{
    const qreal dx = point.x() < frame.left() ? frame.left() - point.x() : point.x() > frame.right() ? point.x() - frame.right() : 0;
    const qreal dy = point.y() < frame.top() ? frame.top() - point.y() : point.y() > frame.bottom() ? point.y() - frame.bottom() : 0;
    return dx * dx + dy * dy;
}

const ScreenArea &screenFor(const QPointF &point, const std::vector<ScreenArea> &screens)
{
    for (const ScreenArea &screen : screens) {
        if (holds(screen.frame, point))
            return screen;
    }
    const ScreenArea *best = &screens.front();
    qreal bestDistance = squaredDistance(best->frame, point);
    for (const ScreenArea &screen : screens) {
        const qreal distance = squaredDistance(screen.frame, point);
        if (distance < bestDistance) {
            best = &screen;
            bestDistance = distance;
        }
    }
    return *best;
}

// The panel's top left kept inside the area; the left and bottom edges win for a panel larger than it.
QPointF clamped(QPointF topLeft, const QSizeF &size, const QRectF &visible)
{
    const qreal left = std::max(visible.left(), std::min(topLeft.x(), visible.right() - size.width()));
    // Bottom edge first: a panel taller than the area keeps its bottom on the area's bottom.
    const qreal top = std::min(visible.bottom() - size.height(), std::max(topLeft.y(), visible.top()));
    return {left, top};
}

} // namespace

QRectF indicatorPlacement(const QSizeF &size, const QRectF &anchor, const std::vector<ScreenArea> &screens)
{
    if (screens.empty())
        return {anchor.topLeft(), size};
    const QRectF visible = screenFor(anchor.center(), screens).visibleFrame;

    // Beside the text, so that no line of it is covered: the right side first, as text runs. Top
    // edges aligned, so a taller result that follows the working state grows downwards in place.
    const qreal besideTop = anchor.top();
    if (anchor.right() + gap + size.width() <= visible.right())
        return {clamped({anchor.right() + gap, besideTop}, size, visible), size};
    if (anchor.left() - gap - size.width() >= visible.left())
        return {clamped({anchor.left() - gap - size.width(), besideTop}, size, visible), size};
    // Text as wide as the screen: below it, else above it.
    qreal top = anchor.bottom() + gap;
    if (top + size.height() > visible.bottom())
        top = anchor.top() - gap - size.height();
    return {clamped({anchor.left(), top}, size, visible), size};
}

QRectF indicatorTopCentre(const QSizeF &size, const QPointF &pointer, const std::vector<ScreenArea> &screens)
{
    if (screens.empty())
        return {pointer, size};
    const QRectF visible = screenFor(pointer, screens).visibleFrame;
    return {clamped({visible.center().x() - size.width() / 2, visible.top() + gap}, size, visible), size};
}

} // namespace ww
