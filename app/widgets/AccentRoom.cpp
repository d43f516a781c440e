/*
 * Turns the measured height of accented capitals into a label's top margin: a top of -17 over an
 * ascent of 15 gives 3.
 */
#include "app/widgets/AccentRoom.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace ww {

void reserveRoomForAccents(QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const QRect marks = metrics.tightBoundingRect(QStringLiteral("\u00C5\u00C4\u00D6\u00DC\u00C9\u00C8\u00CE\u0130\u011E\u015E"));
    label->setContentsMargins(0, std::max(0, -marks.top() - metrics.ascent()) + 1, 0, 0);
}

} // namespace ww
