#include "app/hotkey/indicator/DevicePixels.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

// Two 3840 x 2160 screens side by side at twice the density: Qt keeps the second one's corner at
// device pixel 3840, so the desktop has a gap between 1920 and 3840.
const ScreenScale densePrimary{QRectF(0, 0, 1920, 1080), 2};
const ScreenScale denseRight{QRectF(3840, 0, 1920, 1080), 2};
// A plain screen with a dense one to its right, whose corner is at device pixel 1920.
const ScreenScale plainPrimary{QRectF(0, 0, 1920, 1080), 1};
const ScreenScale denseBeside{QRectF(1920, 0, 1920, 1080), 2};

TEST(DevicePixels, ScaledAboutTheCornerOfTheScreenThatHoldsThem)
{
    struct Case {
        const char *what;
        QRectF pixels;
        std::vector<ScreenScale> screens;
        QRectF expected;
    };
    const Case cases[] = {
        {"one plain screen: unchanged", {100, 50, 2, 18}, {plainPrimary}, {100, 50, 2, 18}},
        {"one dense screen: halved", {200, 100, 4, 36}, {densePrimary}, {100, 50, 2, 18}},
        {"the second dense screen: about its own corner", {4000, 100, 4, 36}, {densePrimary, denseRight},
         {3920, 50, 2, 18}},
        {"a dense screen beside a plain one", {2120, 300, 4, 36}, {plainPrimary, denseBeside}, {2020, 150, 2, 18}},
        {"the plain screen of the two", {1000, 300, 2, 18}, {plainPrimary, denseBeside}, {1000, 300, 2, 18}},
        {"a right edge belongs to the neighbour", {3840, 100, 0, 0}, {densePrimary, denseRight}, {3840, 50, 0, 0}},
        {"on no screen: as the first one", {-200, 100, 4, 36}, {densePrimary, denseRight}, {-100, 50, 2, 18}},
        {"no screens: unchanged", {4000, 100, 4, 36}, {}, {4000, 100, 4, 36}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fromDevicePixels(c.pixels, c.screens), c.expected) << c.what;
}

} // namespace
