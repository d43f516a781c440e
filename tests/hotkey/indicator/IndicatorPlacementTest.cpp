/*
 * Checks where the indicator's frame goes, as tables of plain numbers passed to two placement
 * functions. One places it by an anchor rectangle, trying right, left, below and above in turn;
 * the other centres it at the top of the screen that holds the pointer. Both pick a screen first,
 * then keep the frame inside that screen's area below the bar, and both fall back to the given
 * position when there are no screens.
 */
#include "app/hotkey/indicator/IndicatorPlacement.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

// The primary screen 1440 x 900 with a 25-point bar at the top, and one to its right.
const ScreenArea primary{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};
// Begins exactly where the primary one ends, so x = 1440 tests which of the two owns the shared
// edge.
const ScreenArea right{QRectF(1440, 0, 1440, 900), QRectF(1440, 25, 1440, 875)};
const QSizeF pill(220, 36);

// Beside the selected text, so the lines around it stay readable; below or above only a selection as
// wide as the screen.
TEST(IndicatorPlacement, BesideTheAnchorElseBelowElseAboveKeptOnTheScreen)
{
    struct Case {
        const char *what;
        QSizeF size;
        QRectF anchor;
        std::vector<ScreenArea> screens;
        QRectF frame;
    };
    // Right of the anchor is 100 + 2 + 6 = 108. At 1300 the pill would end at 1528, past 1440, so
    // it goes left: 1300 - 6 - 220 = 1074. Below, 840 + 18 + 6 = 864 just fits, as 864 + 36 = 900;
    // from 880 it would not, so it goes above: 880 - 6 - 36 = 838.
    const Case cases[] = {
        {"6 points right of it, top edges aligned", pill, {100, 50, 2, 18}, {primary}, {108, 50, 220, 36}},
        {"no room on the right: 6 points left of it", pill, {1300, 50, 2, 18}, {primary}, {1074, 50, 220, 36}},
        {"as wide as the screen: 6 points below", pill, {0, 50, 1440, 18}, {primary}, {0, 74, 220, 36}},
        {"as wide, just room below", pill, {0, 840, 1440, 18}, {primary}, {0, 864, 220, 36}},
        {"as wide, no room below: 6 points above", pill, {0, 880, 1440, 18}, {primary}, {0, 838, 220, 36}},
        {"at the bottom edge: kept on the screen", pill, {100, 890, 2, 10}, {primary}, {108, 864, 220, 36}},
        {"kept below the top bar and off the left edge", pill, {-50, -100, 0, 0}, {primary}, {0, 25, 220, 36}},
        {"larger than the screen: left and bottom edges win", {2000, 1000}, {100, 50, 2, 18}, {primary}, {0, -100, 2000, 1000}},
        {"no screens: the anchor's origin, unclamped", pill, {-100, 5000, 2, 18}, {}, {-100, 5000, 220, 36}},
        {"the screen holding the mid-point", pill, {1500, 50, 2, 18}, {primary, right}, {1508, 50, 220, 36}},
        {"a right edge belongs to the neighbour", pill, {1440, 450, 0, 0}, {primary, right}, {1446, 450, 220, 36}},
        {"on no screen: the nearer one", pill, {1000, 1500, 0, 0}, {primary, right}, {1006, 864, 220, 36}},
        {"on no screen, equally near: the first listed", pill, {1440, 1000, 0, 0}, {primary, right}, {1214, 864, 220, 36}},
        {"the same, listed the other way", pill, {1440, 1000, 0, 0}, {right, primary}, {1446, 864, 220, 36}},
        {"on no screen with only one: that one", pill, {5000, 50, 2, 18}, {right}, {2660, 50, 220, 36}},
    };
    // An EXPECT lets the loop go on after a failure, so the label is what tells which row broke.
    for (const Case &c : cases)
        EXPECT_EQ(indicatorPlacement(c.size, c.anchor, c.screens), c.frame) << c.what;
}

// Where the text's place is unknown in a Wayland session: the top centre of the pointer's screen,
// below its bar, never the screen's corner.
TEST(IndicatorPlacement, WithoutTheTextAtTheTopCentreOfThePointersScreen)
{
    struct Case {
        const char *what;
        QSizeF size;
        QPointF pointer;
        std::vector<ScreenArea> screens;
        QRectF frame;
    };
    // The centre is (1440 - 220) / 2 = 610 from the screen's left edge, hence 1440 + 610 = 2050 on
    // the right one, and the top is 25 + 6 = 31. A width of 2000 would centre at -280 and is moved
    // to 0.
    const Case cases[] = {
        {"centred, 6 points below the top bar", pill, {300, 600}, {primary}, {610, 31, 220, 36}},
        {"the pointer's screen of two", pill, {2000, 10}, {primary, right}, {2050, 31, 220, 36}},
        {"a pointer never seen (at the origin): still the centre", pill, {0, 0}, {primary, right}, {610, 31, 220, 36}},
        {"a pointer on no screen: the nearer one", pill, {3500, 400}, {primary, right}, {2050, 31, 220, 36}},
        {"wider than the screen: the left edge wins", {2000, 36}, {300, 600}, {primary}, {0, 31, 2000, 36}},
        {"no screens: at the pointer", pill, {300, 600}, {}, {300, 600, 220, 36}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(indicatorTopCentre(c.size, c.pointer, c.screens), c.frame) << c.what;
}

} // namespace
