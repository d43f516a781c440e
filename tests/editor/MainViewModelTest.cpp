// The editor view model's state, model list and derived values.
#include "app/services/keys/KeychainStore.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Models.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

std::vector<QString> ids(const std::vector<ModelInfo> &models)
{
    std::vector<QString> result;
    for (const ModelInfo &model : models)
        result.push_back(model.id);
    return result;
}

struct ModelListCase {
    const char *name;
    std::map<Provider, QString> keys;
    bool keysUnreadable = false;
    bool onDeviceEnabled = false;
    OnDeviceStatus onDevice = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::deviceNotEligible);
    QString storedModel;
    std::vector<QString> paid;
    std::vector<QString> free;
    QString modelId;
};

class ModelList : public ::testing::TestWithParam<ModelListCase> {};

TEST_P(ModelList, FollowsKeysAndTheOnDeviceModel)
{
    const ModelListCase &c = GetParam();
    EditorFixture fixture;
    fixture.keys->keys = c.keys;
    fixture.keys->unreadable = c.keysUnreadable;
    fixture.settings->storedOnDevice = c.onDeviceEnabled;
    fixture.onDevice->current = c.onDevice;
    fixture.settings->storedModel = c.storedModel;
    auto model = fixture.makeModel();

    EXPECT_EQ(ids(model->paidModels()), c.paid);
    EXPECT_EQ(ids(model->freeModels()), c.free);
    EXPECT_EQ(model->modelId(), c.modelId);
    EXPECT_EQ(fixture.settings->storedModel, c.modelId) << "what the window shows is stored, for every road";
    if (!c.onDeviceEnabled) {
        EXPECT_EQ(fixture.onDevice->reads, 0) << "the status is not asked while the setting is off";
    }
}

const std::vector<QString> openAI{"gpt-6-luna", "gpt-5.6-luna", "gpt-5.4-nano", "gpt-5.4-mini", "gpt-5.4", "gpt-5.5"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelList,
    ::testing::Values(
        ModelListCase{"OpenAIKeyOnly", {{Provider::openai, "sk-1"}}, false, false, OnDeviceStatus::available(), "mistral-small-2603", openAI, {}, "gpt-5.4-mini"},
        ModelListCase{"OpenRouterAndOnDevice", {{Provider::openrouter, "or-1"}}, false, true, OnDeviceStatus::available(),
                      "openrouter/free", {}, {"openrouter/free", "apple-on-device"}, "openrouter/free"},
        ModelListCase{"OnDeviceNotReady", {{Provider::openrouter, "or-1"}}, false, true,
                      OnDeviceStatus::unavailable(OnDeviceUnavailableReason::modelNotReady), "gpt-5.4", {}, {"openrouter/free"},
                      "openrouter/free"},
        // Chosen: the picker still names it while its server does not answer.
        ModelListCase{"OnDeviceChosenServerDown", {{Provider::openrouter, "or-1"}}, false, true,
                      OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled), "apple-on-device", {},
                      {"openrouter/free", "apple-on-device"}, "apple-on-device"},
        ModelListCase{"EmptyKeyIsNoKey", {{Provider::openai, ""}}, false, false, OnDeviceStatus::available(), "gpt-5.4", {}, {}, "gpt-5.4"},
        ModelListCase{"UnreadableKeyring", {{Provider::openai, "sk-1"}}, true, true, OnDeviceStatus::available(), "gpt-5.4", {},
                      {"apple-on-device"}, "gpt-5.4"},
        ModelListCase{"AnthropicKeyOnly", {{Provider::anthropic, "sk-ant-1"}}, false, false, OnDeviceStatus::available(),
                      "gpt-5.4-mini", {"claude-haiku-5-5", "claude-sonnet-5-5"}, {}, "claude-haiku-5-5"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MainViewModel, StartsFromTheSettingsAndTheStoredPresets)
{
    EditorFixture fixture;
    fixture.settings->storedModel = "claude-haiku-5-5";
    fixture.settings->storedStyle = WritingStyle::concise;
    fixture.presets->stored = {Preset{QUuid::createUuid(), "Mail", WritingStyle::formal, "", LanguagePreference::de, 1, 1}};
    MainViewModel model(fixture.deps());
    EXPECT_EQ(model.modelId(), "claude-haiku-5-5");
    EXPECT_EQ(model.style(), WritingStyle::concise);
    EXPECT_EQ(model.presets().size(), 1u);
    EXPECT_TRUE(model.availableModels().empty()) << "filled by reload()";

    fixture.presets->loadFails = true;
    MainViewModel unreadable(fixture.deps());
    EXPECT_TRUE(unreadable.presets().empty());
    EXPECT_FALSE(unreadable.error());
}

TEST(MainViewModel, CanCorrectOnlyNonBlankTextOutsideARun)
{
    EditorFixture fixture;
    auto model = fixture.makeModel();
    for (const auto &[text, expected] : std::vector<std::pair<QString, bool>>{
             {"", false}, {" \n\t\u00A0\u2028", false}, {"a", true}, {"  Hallo  ", true}}) {
        model->setInput(text);
        EXPECT_EQ(model->canCorrect(), expected) << text.toStdString();
    }
}

TEST(MainViewModel, RequestLanguageIsThePickOrTheDetectorsGuess)
{
    EditorFixture fixture;
    auto model = fixture.makeModel();
    model->setInput("Das ist nicht gut und ich weiß es nicht, aber wir haben das schon gemacht.");
    EXPECT_EQ(model->requestLanguage(), DetectedLanguage::de);
    model->setLanguagePreference(LanguagePreference::fr);
    EXPECT_EQ(model->requestLanguage(), DetectedLanguage::fr);
    model->setLanguagePreference(LanguagePreference::mixed);
    EXPECT_EQ(model->requestLanguage(), DetectedLanguage::mixed);
}

TEST(MainViewModel, ReloadKeepsTheReviewAndText)
{
    EditorFixture fixture;
    fixture.keys->keys = {{Provider::openai, "sk-1"}};
    auto model = fixture.makeModel();
    model->showReview(Review::make("a teh b", "a the b"));
    fixture.settings->storedStyle = WritingStyle::formal;
    model->reload();
    EXPECT_TRUE(model->review());
    EXPECT_EQ(model->input(), "a teh b");
    EXPECT_EQ(model->style(), WritingStyle::formal);
}

// The keyring answers later (behind its unlock prompt): the model list follows once it has; one
// that cannot be read is asked once, not once per provider, which would prompt again each time.
TEST(MainViewModel, ModelsFollowTheKeysWhenTheKeyringAnswers)
{
    EditorFixture fixture;
    auto items = std::make_shared<InMemorySecretItemStore>();
    runToCompletion(KeychainStore(items).saveKeys({{Provider::anthropic, QStringLiteral("sk-ant")}}));
    items->held = true;
    MainDependencies deps = fixture.deps(std::make_shared<KeychainStore>(items));
    MainViewModel model(deps);
    model.reload();
    EXPECT_TRUE(model.availableModels().empty());
    items->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.availableModels().empty(); }, 5'000));
    EXPECT_EQ(model.availableModels().front().provider, Provider::anthropic);

    fixture.keys->unreadable = true;
    fixture.makeModel();
    EXPECT_EQ(fixture.keys->lookups.size(), 1u);
}

} // namespace
