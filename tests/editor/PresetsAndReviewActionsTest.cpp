// Presets and the actions on a review of the editor window.
#include "tests/editor/EditorFixture.h"

#include "core/async/RunToCompletion.h"
#include "core/async/Sleep.h"
#include "core/correction/Models.h"
#include "core/storage/Storage.h"
#include "core/storage/UsageReport.h"
#include "core/storage/UsageStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

struct NameCase {
    const char *name;
    QString typed;
    std::optional<QString> saved; // nothing: no preset is saved
};

class PresetName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PresetName, IsTrimmedAndAnEmptyOneSavesNothing)
{
    const NameCase &c = GetParam();
    EditorFixture f;
    const Preset existing{QUuid::createUuid(), "Mail", WritingStyle::formal, "", LanguagePreference::automatic, 1, 1};
    f.presets->stored = {existing};
    f.settings->storedRules = "  Use British spelling. ";
    f.clock = 42;
    auto model = f.makeModel();
    model->setStyle(WritingStyle::concise);
    model->setLanguagePreference(LanguagePreference::tr);
    model->savePreset(c.typed);

    if (!c.saved) {
        EXPECT_EQ(f.presets->stored.size(), 1u);
        EXPECT_FALSE(model->selectedPresetId());
        EXPECT_FALSE(model->error());
        return;
    }
    ASSERT_EQ(f.presets->stored.size(), 2u) << "a taken name adds a second preset";
    const Preset &saved = f.presets->stored[1];
    EXPECT_EQ(saved.name, *c.saved);
    EXPECT_NE(saved.id, existing.id);
    EXPECT_EQ(saved.style, WritingStyle::concise);
    EXPECT_EQ(saved.customRules, "  Use British spelling. ") << "rules as stored";
    EXPECT_EQ(saved.language, LanguagePreference::tr);
    EXPECT_EQ(saved.createdAt, 42);
    EXPECT_EQ(saved.updatedAt, 42);
    EXPECT_EQ(model->presets(), f.presets->stored);
    EXPECT_EQ(model->selectedPresetId(), saved.id);
}

INSTANTIATE_TEST_SUITE_P(Cases, PresetName,
                         ::testing::Values(NameCase{"Empty", "", std::nullopt}, NameCase{"Blank", " \n\t ", std::nullopt},
                                           NameCase{"Surrounded", "  Short mail \n", "Short mail"},
                                           NameCase{"Taken", "Mail", "Mail"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct StoreFailureCase {
    const char *name;
    bool saving; // else deleting
    bool saveFails, loadFails, removeFails;
};

class PresetStoreFailure : public ::testing::TestWithParam<StoreFailureCase> {};

TEST_P(PresetStoreFailure, ShowsTheMessageAndKeepsListAndSelection)
{
    const StoreFailureCase &c = GetParam();
    EditorFixture f;
    const Preset existing{QUuid::createUuid(), "Mail", WritingStyle::formal, "", LanguagePreference::automatic, 1, 1};
    f.presets->stored = {existing};
    auto model = f.makeModel();
    model->selectPreset(existing.id);
    f.presets->saveFails = c.saveFails;
    f.presets->loadFails = c.loadFails;
    f.presets->removeFails = c.removeFails;
    if (c.saving)
        model->savePreset("Another");
    else
        model->deletePreset();
    EXPECT_EQ(model->error(), c.saving ? model->strings().presetSaveFailed : model->strings().presetDeleteFailed);
    EXPECT_EQ(model->presets(), std::vector{existing});
    EXPECT_EQ(model->selectedPresetId(), existing.id);
}

INSTANTIATE_TEST_SUITE_P(Cases, PresetStoreFailure,
                         ::testing::Values(StoreFailureCase{"SaveFails", true, true, false, false},
                                           StoreFailureCase{"ReloadAfterSaveFails", true, false, true, false},
                                           StoreFailureCase{"DeleteFails", false, false, false, true},
                                           StoreFailureCase{"ReloadAfterDeleteFails", false, false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Presets, ChoosingAppliesStyleRulesAndLanguageAndDeletingKeepsThem)
{
    EditorFixture f;
    const Preset mail{QUuid::createUuid(), "Mail", WritingStyle::formal, "No emoji.", LanguagePreference::de, 1, 1};
    f.presets->stored = {mail};
    f.settings->storedModel = "gpt-5.4";
    f.keys->keys = {{Provider::openai, "sk"}};
    auto model = f.makeModel();

    model->selectPreset(mail.id);
    EXPECT_EQ(model->style(), WritingStyle::formal);
    EXPECT_EQ(f.settings->storedStyle, WritingStyle::formal);
    EXPECT_EQ(f.settings->storedRules, "No emoji.");
    EXPECT_EQ(model->languagePreference(), LanguagePreference::de);
    EXPECT_EQ(model->modelId(), "gpt-5.4");

    model->selectPreset(std::nullopt);
    EXPECT_FALSE(model->selectedPresetId());
    EXPECT_EQ(model->style(), WritingStyle::formal) << "the custom entry changes nothing";

    model->selectPreset(QUuid::createUuid());
    EXPECT_TRUE(model->selectedPresetId()) << "an unknown id stays selected";
    EXPECT_EQ(f.settings->storedRules, "No emoji.");

    model->selectPreset(mail.id);
    model->deletePreset();
    EXPECT_TRUE(f.presets->stored.empty());
    EXPECT_FALSE(model->selectedPresetId());
    EXPECT_EQ(model->style(), WritingStyle::formal);
    EXPECT_EQ(f.settings->storedRules, "No emoji.");
    EXPECT_EQ(model->languagePreference(), LanguagePreference::de);

    model->deletePreset(); // nothing chosen: nothing happens
    EXPECT_FALSE(model->error());
}

TEST(ReviewActions, TogglesAndSetAllChangeOnlyTheFlags)
{
    EditorFixture f;
    auto model = f.makeModel();
    model->showReview(Review::make("I has a apple", "I have an apple"));
    ASSERT_EQ(model->review()->edits.size(), 2u);
    QSignalSpy changes(model.get(), &MainViewModel::reviewChanged);

    model->toggleEdit("no-such-edit");
    EXPECT_EQ(changes.count(), 0);

    model->toggleEdit(model->review()->edits[0].id);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(model->review()->edits[0].accepted);
    EXPECT_EQ(model->review()->finalText(), "I has an apple");

    model->setAllEdits(false);
    EXPECT_EQ(model->review()->finalText(), "I has a apple");
    model->copyAccepted();
    EXPECT_EQ(f.clipboard->written, std::vector<QString>{"I has a apple"});
    model->setAllEdits(true);
    EXPECT_EQ(model->review()->finalText(), "I have an apple");
}

TEST(ReviewActions, ReplaceRestoreClearAndShowReview)
{
    EditorFixture f;
    auto model = f.makeModel();
    const CorrectionReview review = Review::make("teh cat", "the cat");

    model->showReview(review);
    model->replaceInput();
    EXPECT_EQ(model->input(), "the cat");
    EXPECT_FALSE(model->review());

    model->showReview(review);
    model->setInput("edited meanwhile");
    model->restoreOriginal();
    EXPECT_EQ(model->input(), "teh cat");
    EXPECT_FALSE(model->review());

    model->restoreOriginal(); // without a review: nothing
    EXPECT_EQ(model->input(), "teh cat");

    model->setModelId("gpt-5.5");
    model->setFallbackModel(*Models::model(u"openrouter/free"));
    model->clear();
    EXPECT_EQ(model->input(), "");
    EXPECT_FALSE(model->fallbackModel());
    EXPECT_EQ(model->modelId(), "gpt-5.5") << "the pickers stay";

    model->setFallbackModel(*Models::model(u"openrouter/free"));
    runToCompletion(model->correct()); // an empty input sets the error
    ASSERT_TRUE(model->error());
    model->showReview(review);
    EXPECT_FALSE(model->error());
    EXPECT_FALSE(model->fallbackModel());
    EXPECT_FALSE(model->lastRun());
    EXPECT_EQ(model->input(), "teh cat");
}

// The history file and its CSV count the edits the user kept of the window's correction.
TEST(ReviewActions, TheHistoryRecordsTheEditsTheUserKept)
{
    const auto rejectSecond = [](MainViewModel &m) { m.toggleEdit(m.review()->edits[1].id); };
    struct Case {
        const char *name;
        std::function<void(MainViewModel &)> act;
        std::int64_t kept;
    };
    const Case cases[] = {
        {"one rejected, then Replace Text", [&](MainViewModel &m) { rejectSecond(m); m.replaceInput(); }, 5},
        {"one rejected, then Copy", [&](MainViewModel &m) { rejectSecond(m); m.copyAccepted(); }, 5},
        {"the last of two keeps counts",
         [&](MainViewModel &m) {
             rejectSecond(m);
             m.copyAccepted();
             m.toggleEdit(m.review()->edits[4].id);
             m.replaceInput();
         },
         4},
        {"every edit rejected, then Copy", [](MainViewModel &m) { m.setAllEdits(false); m.copyAccepted(); }, 0},
        {"Restore Original", [](MainViewModel &m) { m.restoreOriginal(); }, 0},
        {"a copy, then Restore Original", [&](MainViewModel &m) { rejectSecond(m); m.copyAccepted(); m.restoreOriginal(); }, 5},
        {"Clear without a keep", [&](MainViewModel &m) { rejectSecond(m); m.clear(); }, 0},
        {"Quit without a keep", [&](MainViewModel &m) { rejectSecond(m); m.dropUnkeptReview(); }, 0},
        {"a new Correct without a keep",
         [&](MainViewModel &m) {
             rejectSecond(m);
             runToCompletion(m.correct());
         },
         0},
        {"a copy, then a new Correct", [&](MainViewModel &m) { m.copyAccepted(); runToCompletion(m.correct()); }, 6},
        {"the shortcut's review shown over it, then kept",
         [](MainViewModel &m) {
             m.showReview(Review::make("teh cat", "the cat"));
             m.setAllEdits(false);
             m.replaceInput();
         },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        f.keys->keys = {{Provider::openai, "sk-test"}};
        QTemporaryDir folder;
        const auto history = std::make_shared<UsageStore>(std::make_shared<FileStorage>(folder.path()));
        CorrectionJob::Services services = f.job()->services();
        services.usage = std::make_shared<UsageStoreRecorder>(history);
        MainDependencies deps = f.deps();
        deps.job = std::make_shared<const CorrectionJob>(std::move(services));
        MainViewModel model(std::move(deps));
        model.reload();
        UsageEntry earlier;
        earlier.acceptedEdits = 3;
        history->record(earlier);
        model.setModelId("gpt-5.4-mini");
        model.setInput("one two three four five six");
        f.correctors->thenAnswer("One Two Three Four Five Six", 10, 10);
        runToCompletion(model.correct());
        QCoreApplication::processEvents();
        ASSERT_TRUE(model.review());
        ASSERT_EQ(model.review()->edits.size(), 6u);

        f.correctors->thenAnswer("One Two Three Four Five Six", 10, 10); // for a row that corrects again
        c.act(model);
        const std::vector<UsageEntry> entries = history->load();
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(entries[0].acceptedEdits, 3) << "an earlier entry stays as it was";
        EXPECT_EQ(entries[1].detectedEdits, 6);
        EXPECT_EQ(entries[1].acceptedEdits, c.kept);
        const QStringList fields = UsageReport::csv(entries).split(u'\n')[2].split(u',');
        ASSERT_EQ(fields.size(), 12);
        EXPECT_EQ(fields[8], "\"6\"") << "estimated_edits";
        EXPECT_EQ(fields[9], "\"" + QString::number(c.kept) + "\"") << "accepted_edits";
    }
}

TEST(ReviewActions, CopiedFlagLastsTwoSecondsAfterTheLastCopy)
{
    EditorFixture f;
    auto model = f.makeModel();
    model->showReview(Review::make("a", "b"));
    model->copyAccepted();
    EXPECT_TRUE(model->isCopied());
    EXPECT_TRUE(runToCompletion(sleepFor(std::chrono::milliseconds(1500))));
    model->copyAccepted();
    EXPECT_TRUE(runToCompletion(sleepFor(std::chrono::milliseconds(1000))));
    EXPECT_TRUE(model->isCopied()) << "2.5 s after the first copy, 1 s after the second";
    EXPECT_TRUE(runToCompletion(sleepFor(std::chrono::milliseconds(1200))));
    EXPECT_FALSE(model->isCopied());

    model->copyAccepted();
    model.reset(); // a pending reset does not outlive the model
    EXPECT_TRUE(runToCompletion(sleepFor(std::chrono::milliseconds(50))));
}

} // namespace
