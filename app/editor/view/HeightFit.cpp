/*
 * Pure arithmetic on rectangles that touches no window; the caller applies the result.
 */
#include "app/editor/view/HeightFit.h"

#include <algorithm>

namespace ww {

HeightFit HeightFit::compute(const QRect &frame, const QMargins &decorations, const QRect &visibleArea, int contentHeight)
{
    const int decorationHeight = decorations.top() + decorations.bottom();
    const int height = std::min(visibleArea.height(), contentHeight + decorationHeight);
    int top = frame.top();
    // In an area from 0 to 900, top 500 and height 630 would end at 1130, so top becomes 270.
    if (top + height > visibleArea.top() + visibleArea.height())
        top = visibleArea.top() + visibleArea.height() - height;
    return HeightFit{QRect(frame.left(), top, frame.width(), height), height - decorationHeight};
}

} // namespace ww
