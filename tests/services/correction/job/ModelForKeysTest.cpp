// The stored model following the keys: which providers count as having a key, and the model stored
// in place of one whose provider has none.
#include "app/services/correction/job/ModelForKeys.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fakes/FakeAPIKeys.h"
#include "tests/support/fakes/FakeEditorServices.h"

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// Spells out false for the providers without a key, so a result that simply left them out would
// not compare equal. The on-device provider has no entry, since it takes no key.
const Models::EnabledProviders onlyOpenAIAndMistral{
    {Provider::openai, true}, {Provider::anthropic, false}, {Provider::mistral, true}, {Provider::openrouter, false}};

TEST(ProvidersWithKeys, AKeyCountsOnlyWhenItIsNotEmpty)
{
    // Covers both ways of having no key: anthropic is stored with an empty text and openrouter is
    // not in the map at all. Both must come out as false.
    const APIKeys stored{{Provider::openai, "sk-o"}, {Provider::anthropic, ""}, {Provider::mistral, "ms"}};
    EXPECT_EQ(providersWithKeys(stored), onlyOpenAIAndMistral);

    auto keys = std::make_shared<FakeAPIKeys>();
    keys->keys = {stored.begin(), stored.end()};
    EXPECT_EQ(runToCompletion(providersWithKeys(keys)), onlyOpenAIAndMistral);
    // Comparing the whole list, not just its size, also catches a provider asked twice or one that
    // takes no key being asked.
    EXPECT_EQ(keys->lookups, apiKeyProviders()) << "each key-based provider asked once";
}

TEST(ProvidersWithKeys, AnUnreadableKeyStoreIsNoUserWithoutKeys)
{
    auto keys = std::make_shared<FakeAPIKeys>();
    keys->keys = {{Provider::openai, "sk-o"}};
    // A readable key is in the fake as well, so the nullopt below can come only from the failed
    // read. An answer with false entries would look like a user without keys and could get the
    // stored model replaced.
    keys->unreadable = true;
    EXPECT_EQ(runToCompletion(providersWithKeys(keys)), std::nullopt);
    EXPECT_EQ(keys->lookups.size(), 1u) << "one item holds every key: asking again would only prompt again";
}

// One row: the state before the call and the model id expected both in the settings and in the
// returned model.
struct StoredModelCase {
    const char *name;
    QString stored;
    // Providers not listed here get no entry in the map handed over, rather than a false one.
    std::vector<Provider> keyed;
    // The user's setting, independent of whether the model can run now. The rows need both flags
    // because a switched-off model and one that is not ready are treated differently.
    bool onDeviceSwitchedOn;
    bool onDeviceReady;
    QString storedAfter;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const StoredModelCase &c, std::ostream *out) { *out << c.name; }

// With only a mistral key, gpt-5.4 gives way to ministral-3b-2512, but with no provider at all it
// stays. When openrouter has a key and the on-device model is ready too, openrouter/free is the
// one stored.
const StoredModelCase storedModelCases[] = {
    {"itsProviderHasAKey", "claude-sonnet-5-5", {Provider::anthropic, Provider::openai}, false, false,
     "claude-sonnet-5-5"},
    {"onlyAnotherProviderHasAKey", "gpt-5.4", {Provider::mistral}, false, false, "ministral-3b-2512"},
    {"anotherProviderRecommendsOne", "ministral-8b-2512", {Provider::openai, Provider::openrouter}, false, false,
     "gpt-5.4-mini"},
    {"noProviderAtAll", "gpt-5.4", {}, false, false, "gpt-5.4"},
    {"unknownIdWithAKey", "gpt-2", {Provider::anthropic}, false, false, "claude-haiku-5-5"},
    {"freeAndOnDeviceEnabled", "gpt-5.4", {Provider::openrouter}, true, true, "openrouter/free"},
    {"onlyTheOnDeviceModelReady", "gpt-5.4", {}, true, true, "apple-on-device"},
    {"onDeviceSwitchedOnButNotReady", "gpt-5.4", {}, true, false, "gpt-5.4"},
    // Not ready for now is no reason to move a user who chose a free model to a paid one.
    {"onDeviceChosenAndOnButNotReady", "apple-on-device", {Provider::openai}, true, false, "apple-on-device"},
    {"onDeviceChosenButSwitchedOff", "apple-on-device", {Provider::openai}, false, true, "gpt-5.4-mini"},
};

class StoreModelForProviders : public testing::TestWithParam<StoredModelCase> {};

TEST_P(StoreModelForProviders, StoresTheModelThatFollowsTheKeysAndGivesIt)
{
    const StoredModelCase &c = GetParam();
    FakeMainSettings settings;
    settings.storedModel = c.stored;
    settings.storedOnDevice = c.onDeviceSwitchedOn;
    FakeOnDevice onDevice;
    // Otherwise the fake keeps its initial status, which the rows with a model that is not ready
    // rely on being something other than available.
    if (c.onDeviceReady)
        onDevice.current = OnDeviceStatus::available();
    Models::EnabledProviders enabled;
    for (Provider provider : c.keyed)
        enabled[provider] = true;

    const std::optional<ModelInfo> model = storeModelForProviders(settings, enabled, onDevice);

    EXPECT_EQ(settings.storedModel, c.storedAfter);
    // Stops the test here when there is no model, as the next line dereferences it.
    ASSERT_TRUE(model);
    EXPECT_EQ(model->id, c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreModelForProviders, testing::ValuesIn(storedModelCases),
                         [](const testing::TestParamInfo<StoredModelCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, so row names must keep to that.
                             return std::string(info.param.name);
                         });

TEST(StoreModelForProvidersUnknown, AnIdTheCatalogDoesNotKnowStaysWhenNoProviderCanReplaceItAndGivesNothing)
{
    // Kept out of the table because the table's test requires a returned model. A known id such as
    // gpt-5.4 is given back even without providers, whereas this one stays stored but yields
    // nothing.
    FakeMainSettings settings;
    settings.storedModel = QStringLiteral("gpt-2");
    FakeOnDevice onDevice;
    EXPECT_EQ(storeModelForProviders(settings, {}, onDevice), std::nullopt);
    EXPECT_EQ(settings.storedModel, "gpt-2");
}

} // namespace
