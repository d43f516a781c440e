// The Correction tab's shown model and the Sound tab's volume: rules the widgets only display.
#include "app/settings/CorrectionModelChoice.h"
#include "app/settings/SoundVolume.h"
#include "core/correction/Models.h"
#include "tests/settings/SettingsFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ww;
using namespace ww::test;

namespace {

// Pins two rules by example. selectedModel() keeps the stored id while it is in the list, takes
// the first entry otherwise, and returns the stored id unchanged when the list is empty. The
// volume is checked in both directions: a stored fraction becomes a whole percent from 0 to 100,
// and a percent from the slider becomes a fraction from 0 to 1.
TEST(CorrectionModelChoice, StoredModelWhileAvailableElseTheFirst)
{
    const std::vector<ModelInfo> anthropic = Models::available({{Provider::anthropic, true}});
    ASSERT_GE(anthropic.size(), 2u);
    // Uses the second model because the first would also be returned by the fallback.
    EXPECT_EQ(selectedModel(anthropic[1].id, anthropic), anthropic[1].id);
    EXPECT_EQ(selectedModel(QStringLiteral("gpt-5.4-mini"), anthropic), anthropic[0].id);
    EXPECT_EQ(selectedModel(QStringLiteral("gpt-5.4-mini"), {}), QStringLiteral("gpt-5.4-mini"));
}

TEST(SoundVolume, ShownPercentIsDefinedForAnyStoredValue)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // 0.005 is half a percent and shows as 1, so halves round up. 1e300 and infinity don't fit an
    // int and have to be limited before the conversion; not a number shows as 0.
    const struct {
        double volume;
        int percent;
    } cases[] = {{0.4, 40}, {0.555, 56}, {0.005, 1}, {0.0, 0}, {1.0, 100}, {-3, 0}, {7, 100},
                 {1e300, 100}, {inf, 100}, {-inf, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto &c : cases)
        EXPECT_EQ(shownVolumePercent(c.volume), c.percent) << c.volume;
}

// The slider's setter clamps before dividing; not a number would otherwise pass straight through.
TEST(SoundVolume, PercentSetterStoresAFiniteFraction)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double percent;
        double volume;
    } cases[] = {{55, 0.55}, {150, 1.0}, {-5, 0.0}, {inf, 1.0}, {-inf, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const auto &c : cases) {
        // A new store for each case, so a value left by the case before can't make this one pass.
        SettingsFile file;
        file.store->setSoundVolumePercent(c.percent);
        EXPECT_DOUBLE_EQ(file.store->soundVolume(), c.volume) << c.percent;
    }
}

} // namespace
