#pragma once

#include <QMargins>
#include <QRect>

namespace ww {

// Where the editor window goes to hold a content height, in Qt's screen coordinates (y grows
// downwards). The frame is as tall as the content plus the decorations, capped at the visible
// area's height; its top edge stays unless the bottom would leave the visible area, then the
// window moves up to rest on the area's bottom.
struct HeightFit {
    QRect frame; // the new frame, decorations included
    int contentHeight = 0; // the content height that frame holds: the window's fixed height

    // `frame` is the window's current frame and `decorations` the frame's margins around the content.
    static HeightFit compute(const QRect &frame, const QMargins &decorations, const QRect &visibleArea, int contentHeight);
};

} // namespace ww
