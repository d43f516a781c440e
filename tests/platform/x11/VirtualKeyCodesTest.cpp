/*
 * Checks the tables that translate Mac virtual key codes to X key codes and back, first with known
 * pairs and then over the codes 0 to 127, where each translated code must lead back to where it
 * came from.
 */
#include "platform/linux/x11/VirtualKeyCodes.h"

#include <gtest/gtest.h>

#include <set>

namespace ww::test {
namespace {

TEST(VirtualKeyCodesTest, MapsMacKeysToTheSamePhysicalXKeys)
{
    // X key codes of a pc105 keyboard: ] 35, C 54, V 55, Return 36, keypad Enter 104, A 38, F1 67, Up 111.
    const std::pair<unsigned, unsigned> known[] = {{30, 35}, {8, 54}, {9, 55}, {36, 36}, {76, 104}, {0, 38}, {122, 67}, {126, 111}};
    for (const auto &[virtualKey, xKeyCode] : known) {
        EXPECT_EQ(x11::xKeyCodeForVirtualKey(virtualKey), xKeyCode) << virtualKey;
        EXPECT_EQ(x11::virtualKeyForXKeyCode(xKeyCode), virtualKey) << xKeyCode;
    }
    // A code without a counterpart gives no value in either direction, so callers have to handle
    // the empty case.
    EXPECT_EQ(x11::xKeyCodeForVirtualKey(52), std::nullopt);
    EXPECT_EQ(x11::virtualKeyForXKeyCode(9 + 200), std::nullopt);
}

TEST(VirtualKeyCodesTest, NoTwoMacKeysShareAnXKey)
{
    std::set<unsigned> seen;
    for (unsigned virtualKey = 0; virtualKey < 128; ++virtualKey) {
        if (const std::optional<unsigned> xKeyCode = x11::xKeyCodeForVirtualKey(virtualKey)) {
            // The second member is false when the X key is already in the set; with a shared key
            // the way back could name only one of the two Mac keys.
            EXPECT_TRUE(seen.insert(*xKeyCode).second) << virtualKey;
            EXPECT_EQ(x11::virtualKeyForXKeyCode(*xKeyCode), virtualKey);
        }
    }
}

} // namespace
} // namespace ww::test
