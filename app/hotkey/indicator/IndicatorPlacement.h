#pragma once

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace ww {

// One screen in the desktop's coordinates (origin at the top left of the primary screen, y down):
// its whole rectangle and the part free of panels and docks.
struct ScreenArea {
    QRectF frame;
    QRectF visibleFrame;

    friend bool operator==(const ScreenArea &, const ScreenArea &) = default;
};

// Where the indicator goes for a content size next to an anchor (the selected text, or the pointer):
// beside the anchor, 6 points to its right with top edges aligned, else as far to its left where the right
// has no room; where neither side has, 6 points below it with left edges aligned, else above it. Kept
// inside the visible part of the anchor's screen (the left and bottom edges win when it is larger).
// The screen is the first holding the anchor's mid-point, else the only one, else the nearest.
QRectF indicatorPlacement(const QSizeF &size, const QRectF &anchor, const std::vector<ScreenArea> &screens);

// Where the indicator goes when the selected text's place is unknown and the pointer's may be stale:
// centred at the top of the visible part of the pointer's screen (chosen as for an anchor), 6
// points below its edge and kept inside it. With no screens, at the pointer.
QRectF indicatorTopCentre(const QSizeF &size, const QPointF &pointer, const std::vector<ScreenArea> &screens);

} // namespace ww
