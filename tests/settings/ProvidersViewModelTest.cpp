// The Providers tab's model: drafts against stored keys, saving provider by provider, key tests
// whose late answers are dropped, the on-device switch and the model list.
#include "app/services/keys/KeychainStore.h"
#include "app/ports/KeychainError.h"
#include "app/settings/ProvidersViewModel.h"
#include "core/async/RunToCompletion.h"
#include "core/async/Spawn.h"
#include "core/correction/Models.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/fakes/ControlledCorrector.h"
#include "tests/support/fakes/FixedOnDeviceAvailability.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"
#include "tests/support/fakes/RecordingCorrectorFactory.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace ww;
using namespace ww::test;

namespace {

// A key store that refuses to write a changed key for the providers in `refuse`.
class RefusingKeys : public KeyStoring {
public:
    // Public, so a test can seed the store or change it behind the model's back, and read what was
    // written.
    APIKeys keys = ProvidersViewModel::emptyKeys();
    std::set<Provider> refuse;
    bool loadFails = false;
    // Counts completed writes only: a refused save throws before it gets here.
    int saves = 0;

    QCoro::Task<APIKeys> loadKeys() override
    {
        if (loadFails)
            throw KeychainError(KeychainError::lockedStatus);
        co_return APIKeys(keys); // a copy: QCoro moves what co_return names
    }
    QCoro::Task<> saveKeys(APIKeys next) override
    {
        // Only a changed key is refused. With openai in the set, a save that alters just anthropic
        // goes through, while one that alters openai throws before keys is assigned and so leaves
        // the whole set as it was.
        for (Provider provider : refuse) {
            if (next.at(provider) != keys.at(provider))
                throw KeychainError(-25308);
        }
        ++saves;
        keys = next;
        co_return;
    }
    QCoro::Task<> deleteKeys() override
    {
        keys = ProvidersViewModel::emptyKeys();
        co_return;
    }
};

// One model with all its collaborators, each open to the test. The model comes last because its
// initializer uses the members above it, and it is destroyed first. Two lambdas capture this, so a
// Fixture must stay where it was built: the tests keep it as a local or behind a unique_ptr.
struct Fixture {
    SettingsFile settings;
    std::shared_ptr<RefusingKeys> keys = std::make_shared<RefusingKeys>();
    std::vector<std::shared_ptr<ControlledCorrector>> correctors;
    // Each request gets its own corrector, so correctors[0] belongs to the first key test that
    // reached the factory, correctors[1] to the second. A test decides when and how each one
    // answers.
    std::shared_ptr<RecordingCorrectorFactory> factory = std::make_shared<RecordingCorrectorFactory>([this](Provider, const QString &) {
        correctors.push_back(std::make_shared<ControlledCorrector>());
        return correctors.back();
    });
    // Unavailable at the start, so that the model list comes from keys alone until a test changes
    // this.
    std::shared_ptr<FixedOnDeviceAvailability> onDevice =
        std::make_shared<FixedOnDeviceAvailability>(OnDeviceStatus::unavailable(OnDeviceUnavailableReason::deviceNotEligible));
    // Goes up each time the model tells its owner of a change, so tests can check for one call, or
    // none.
    int keysChanged = 0;
    std::optional<QCoro::Task<>> pending; // a second test the case started
    SettingsStrings strings = stringsIn(QStringLiteral("en"));
    ProvidersViewModel model{{keys, factory, onDevice, *settings.store, [this] { ++keysChanged; }}, strings};

    // Folds neighbouring models of one provider into a single entry: openai, openai, anthropic
    // gives openai, anthropic. A provider that came back later in the list would appear twice, so
    // the comparison also checks the grouping.
    std::vector<Provider> modelProviders() const
    {
        std::vector<Provider> providers;
        for (const ModelInfo &info : model.availableModels()) {
            if (providers.empty() || providers.back() != info.provider)
                providers.push_back(info.provider);
        }
        return providers;
    }
};

// Several rounds, because handling one event can post another. It does not wait for timers.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST(ProvidersViewModel, StartsEmptyAndReloadReadsTheStore)
{
    Fixture f;
    EXPECT_EQ(f.model.drafts(), ProvidersViewModel::emptyKeys());
    EXPECT_TRUE(f.model.availableModels().empty());
    EXPECT_FALSE(f.model.hasUnsavedChanges());

    f.keys->keys[Provider::anthropic] = QStringLiteral("sk-ant");
    // RefusingKeys never suspends, so the result of the reload can be checked right after the
    // call.
    f.model.reload();
    EXPECT_EQ(f.model.drafts().at(Provider::anthropic), QStringLiteral("sk-ant"));
    EXPECT_EQ(f.model.stored(), f.keys->keys);
    EXPECT_EQ(f.modelProviders(), std::vector<Provider>{Provider::anthropic});
    EXPECT_FALSE(f.model.saveError());
}

// The keyring answers later (behind its unlock prompt): the drafts wait for the stored keys and
// nothing is saved meanwhile; a reload while a save writes reads once the write has landed.
TEST(ProvidersViewModel, KeysArriveWhenTheKeyringAnswersAndSavesNeverOverlapReads)
{
    // Builds its own model over a KeychainStore, since the item store beneath can hold back its
    // answers, which RefusingKeys cannot.
    Fixture f;
    auto items = std::make_shared<InMemorySecretItemStore>();
    auto keys = std::make_shared<KeychainStore>(items);
    // Saved before held is set, so this write completes at once and gives the later read something
    // to find.
    runToCompletion(keys->saveKeys({{Provider::openai, QStringLiteral("sk-1")}}));
    ProvidersViewModel model({keys, f.factory, f.onDevice, *f.settings.store, [] {}}, f.strings);
    items->held = true;
    const int writesBefore = items->writes;

    model.reload();
    EXPECT_TRUE(model.isReading());
    EXPECT_EQ(model.drafts(), ProvidersViewModel::emptyKeys());
    // Typed while the read is pending: save() must return false, and the arriving keys overwrite
    // the draft, so "mk-1" never reaches the store.
    model.setDraft(Provider::mistral, QStringLiteral("mk-1"));
    EXPECT_FALSE(runToCompletion(model.save())) << "a save while reading";
    items->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isReading(); }, 5'000));
    EXPECT_EQ(model.drafts().at(Provider::openai), QStringLiteral("sk-1"));
    EXPECT_EQ(model.drafts().at(Provider::mistral), QString()) << "the stored keys replace what was typed before they came";
    EXPECT_FALSE(model.saveError());
    EXPECT_FALSE(model.availableModels().empty());
    EXPECT_EQ(items->writes, writesBefore);

    model.setDraft(Provider::mistral, QStringLiteral("mk-2"));
    items->held = true;
    // Spawned rather than run to completion, because the write is held back and the test must go
    // on while it is pending.
    const TaskHandle<bool> save = spawn([&model] { return model.save(); });
    // The save has to be stuck in the item store before reload() is called; otherwise the two
    // would not overlap.
    ASSERT_TRUE(QTest::qWaitFor([&] { return items->waiting(); }, 5'000));
    EXPECT_TRUE(model.isSaving());
    // Taken while the save is held, as the base for the count after the release.
    const int readsBefore = items->reads;
    model.reload();
    EXPECT_FALSE(model.isReading()) << "the reload waits for the write";
    items->release();
    EXPECT_TRUE(runToCompletion(save.result()));
    // Waits on isBusy(), not isReading(): a postponed reload does not count as reading yet, so a
    // wait on isReading() could end before the reload has begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isBusy(); }, 5'000));
    EXPECT_EQ(items->reads, readsBefore + 1) << "one read after the write";
    EXPECT_EQ(model.stored().at(Provider::mistral), QStringLiteral("mk-2"));
    EXPECT_EQ(model.drafts().at(Provider::mistral), QStringLiteral("mk-2"));
}

// A keyring that cannot be read is said to be unreadable: saying the save failed would be untrue.
TEST(ProvidersViewModel, UnreadableStoreIsWordedAsAReadFailure)
{
    Fixture f;
    f.keys->keys[Provider::openai] = QStringLiteral("sk-1");
    f.keys->loadFails = true;
    // The on-device model needs both the setting and an available status. Having it here shows
    // that a failed key read does not empty the rest of the list.
    f.settings.store->setOnDeviceEnabled(true);
    f.onDevice->current = OnDeviceStatus::available();
    ProvidersViewModel model({f.keys, f.factory, f.onDevice, *f.settings.store, [] {}}, f.strings);
    model.reload();
    EXPECT_EQ(model.saveError(), f.strings.loadFailed);
    // If both texts were equal, the check above could not tell the two failures apart.
    EXPECT_NE(f.strings.loadFailed, f.strings.saveFailed);
    EXPECT_EQ(model.stored(), ProvidersViewModel::emptyKeys());
    ASSERT_EQ(model.availableModels().size(), 1u); // only the on-device model
    EXPECT_EQ(model.availableModels()[0].provider, Provider::apple);

    f.keys->loadFails = false;
    model.reload();
    EXPECT_FALSE(model.saveError());
}

TEST(ProvidersViewModel, UnsavedChangesCompareTrimmedDrafts)
{
    Fixture f;
    f.keys->keys[Provider::openai] = QStringLiteral("sk-1");
    f.model.reload();
    // The stored key is "sk-1". White space at the ends does not count, including the wide space
    // U+3000, but a space inside does: "s k-1" is another key. An empty draft over a stored key is
    // a change too, as saving it would blank the key.
    const struct {
        const char *draft;
        bool unsaved;
    } cases[] = {{"sk-1", false}, {" sk-1\n", false}, {"sk-1\u3000", false}, {"sk-2", true}, {"", true}, {"s k-1", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.draft);
        // The U+3000 in the table is stored as several bytes, so the text is read as UTF-8.
        f.model.setDraft(Provider::openai, QString::fromUtf8(c.draft));
        EXPECT_EQ(f.model.hasUnsavedChanges(), c.unsaved);
    }
}

TEST(ProvidersViewModel, SaveStoresEachChangedProviderTrimmed)
{
    Fixture f;
    f.keys->keys[Provider::mistral] = QStringLiteral("old");
    f.model.reload();
    f.model.setDraft(Provider::openai, QStringLiteral("  sk-new \n"));
    // Only white space, so it trims to the empty text and replaces "old".
    f.model.setDraft(Provider::mistral, QStringLiteral(" \t "));
    f.model.save();
    EXPECT_EQ(f.keys->keys.at(Provider::openai), QStringLiteral("sk-new"));
    EXPECT_EQ(f.keys->keys.at(Provider::mistral), QString()); // a blank draft stores the empty text
    // One write for each changed provider; those left alone are not written.
    EXPECT_EQ(f.keys->saves, 2);
    // The drafts now read as stored: the padding is gone and nothing is left to save.
    EXPECT_EQ(f.model.drafts().at(Provider::openai), QStringLiteral("sk-new"));
    EXPECT_FALSE(f.model.hasUnsavedChanges());
    EXPECT_TRUE(f.model.justSaved());
    // Told once for the whole save, though two providers were written.
    EXPECT_EQ(f.keysChanged, 1);
    // Mistral's models are gone from the list along with its key.
    EXPECT_EQ(f.modelProviders(), std::vector<Provider>{Provider::openai});
}

TEST(ProvidersViewModel, ASaveThatFailsForOneProviderStillSavesTheOthers)
{
    Fixture f;
    f.model.reload();
    // Set after the reload, so only the save meets the refusal.
    f.keys->refuse = {Provider::openai};
    f.model.setDraft(Provider::openai, QStringLiteral("sk-refused"));
    f.model.setDraft(Provider::anthropic, QStringLiteral("sk-ant"));
    f.model.save();
    EXPECT_EQ(f.model.saveError(), f.strings.saveFailed);
    EXPECT_FALSE(f.model.justSaved());
    // One key did change, so the owner is told even though the save as a whole failed.
    EXPECT_EQ(f.keysChanged, 1);
    EXPECT_EQ(f.keys->keys.at(Provider::anthropic), QStringLiteral("sk-ant"));
    EXPECT_EQ(f.keys->keys.at(Provider::openai), QString());
    EXPECT_EQ(f.model.drafts().at(Provider::openai), QStringLiteral("sk-refused")); // kept for another try
    EXPECT_TRUE(f.model.hasUnsavedChanges());

    f.keys->refuse.clear();
    // The kept draft is the only difference left, so this second save writes openai alone and
    // clears the earlier error.
    f.model.save();
    EXPECT_FALSE(f.model.saveError());
    EXPECT_TRUE(f.model.justSaved());
}

TEST(ProvidersViewModel, SaveWithNothingChangedTellsNobody)
{
    Fixture f;
    f.model.reload();
    f.model.save();
    EXPECT_FALSE(f.model.justSaved());
    EXPECT_FALSE(f.model.saveError());
    // No write, no notification: an idle Save must not make the owner react.
    EXPECT_EQ(f.keysChanged, 0);
    EXPECT_EQ(f.keys->saves, 0);
}

// Each provider's save reads the set first, so a key written meanwhile by another window survives.
TEST(ProvidersViewModel, SaveKeepsAKeyAnotherWindowWroteMeanwhile)
{
    Fixture f;
    f.model.reload();
    // Put in after the reload, so the model's own copy lacks this key. Writing that copy back as a
    // whole would erase it.
    f.keys->keys[Provider::openrouter] = QStringLiteral("sk-or-from-setup");
    f.model.setDraft(Provider::openai, QStringLiteral("sk-1"));
    f.model.save();
    EXPECT_EQ(f.keys->keys.at(Provider::openrouter), QStringLiteral("sk-or-from-setup"));
}

TEST(ProvidersViewModel, TestAnswerLandsWhileItsStatusStillReadsTesting)
{
    Fixture f;
    f.model.reload();
    f.model.setDraft(Provider::openai, QStringLiteral(" sk-1 "));
    // The coroutine runs until it needs the corrector's answer and then suspends, so the status
    // already reads testing when the call returns. The task is kept so that it can be completed
    // below.
    QCoro::Task<> test = f.model.testKey(Provider::openai);
    EXPECT_EQ(f.model.status(Provider::openai), KeyTestStatus::testing());
    // Fatal, since the next lines index the first request and the first corrector.
    ASSERT_EQ(f.factory->requests().size(), 1u);
    EXPECT_EQ(f.factory->requests()[0].apiKey, QStringLiteral("sk-1")); // tested trimmed
    f.correctors[0]->answer({QStringLiteral("Validation test."), 1, 1});
    runToCompletion(std::move(test));
    EXPECT_EQ(f.model.status(Provider::openai), KeyTestStatus::valid());
}

TEST(ProvidersViewModel, BlankKeyTestsAsKeyRequiredWithoutARequest)
{
    Fixture f;
    f.model.setDraft(Provider::mistral, QStringLiteral("  \n"));
    // Can be completed without answering a corrector, because a blank key never gets as far as
    // asking for one.
    runToCompletion(f.model.testKey(Provider::mistral));
    EXPECT_EQ(f.model.status(Provider::mistral), KeyTestStatus::invalid(f.strings.keyRequired));
    EXPECT_TRUE(f.factory->requests().empty());
}

// Tests are never cancelled, so an old answer can arrive after the key changed; it must not land.
TEST(ProvidersViewModel, StaleTestAnswersAreDropped)
{
    struct Case {
        const char *what;
        // Done between the start of the first test and its answer. It takes the fixture as a
        // parameter because each case builds a fresh one.
        void (*between)(Fixture &);
        // The status expected once the old answer has come in; nullopt means that none is shown.
        std::optional<KeyTestStatus> after;
    };
    // No key is stored, so a reload or a revert turns the draft "sk-1" back into an empty one,
    // which makes the running test stale just as an edit does.
    const Case cases[] = {
        {"draft edited", [](Fixture &f) { f.model.setDraft(Provider::openai, QStringLiteral("sk-2")); }, std::nullopt},
        {"reloaded", [](Fixture &f) { f.model.reload(); }, std::nullopt},
        {"reverted to another draft", [](Fixture &f) { f.model.revert(); }, std::nullopt},
        // Edited and tested again: the first answer arrives while the second test runs.
        {"edited and tested again",
         [](Fixture &f) {
             // The edit makes the first test stale, and the second test sets testing again. A
             // check that only asked whether the status reads testing would let the first answer
             // in here.
             f.model.setDraft(Provider::openai, QStringLiteral("sk-2"));
             f.pending = f.model.testKey(Provider::openai);
         },
         KeyTestStatus::testing()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.model.setDraft(Provider::openai, QStringLiteral("sk-1"));
        QCoro::Task<> first = f.model.testKey(Provider::openai);
        c.between(f);
        // A failure, because if it landed the status would show a rejected key, which no case
        // expects.
        f.correctors[0]->fail(std::make_exception_ptr(CorrectionError(QStringLiteral("Invalid key sk-1"), RetryKind::authentication)));
        runToCompletion(std::move(first));
        EXPECT_EQ(f.model.status(Provider::openai), c.after);
        if (f.pending) {
            // The last corrector belongs to the second test; the first one has already answered.
            f.correctors.back()->answer({QStringLiteral("ok"), 1, 1});
            runToCompletion(std::move(*f.pending));
            EXPECT_EQ(f.model.status(Provider::openai), KeyTestStatus::valid()); // the newer test's answer lands
        }
    }
}

TEST(ProvidersViewModel, FailedTestShowsTheMessageWithTheKeyMasked)
{
    Fixture f;
    f.model.setDraft(Provider::anthropic, QStringLiteral("sk-secret"));
    QCoro::Task<> test = f.model.testKey(Provider::anthropic);
    // An error that is not about authentication keeps the provider's message, but the tested key
    // is replaced with ***, so it cannot be read off the window.
    f.correctors[0]->fail(std::make_exception_ptr(
        CorrectionError(QStringLiteral("Model for key sk-secret not found."), RetryKind::invalidRequest)));
    runToCompletion(std::move(test));
    EXPECT_EQ(f.model.status(Provider::anthropic), KeyTestStatus::invalid(QStringLiteral("Model for key *** not found.")));

    // A refused key: the window's own words, not the provider's status line.
    QCoro::Task<> refused = f.model.testKey(Provider::anthropic);
    // The second test asked the factory again, so its corrector has index 1. The authentication
    // kind is what leads to the fixed text and to rejected instead of invalid.
    f.correctors[1]->fail(std::make_exception_ptr(
        CorrectionError(QStringLiteral("Request failed (HTTP 401): invalid API key"), RetryKind::authentication)));
    runToCompletion(std::move(refused));
    EXPECT_EQ(f.model.status(Provider::anthropic), KeyTestStatus::rejected(f.model.strings().keyRejected));
}

TEST(ProvidersViewModel, RevertClearsOnlyTheStatusesOfChangedDrafts)
{
    Fixture f;
    f.keys->keys[Provider::openai] = QStringLiteral("sk-1");
    f.model.reload();
    // Equal to what is stored for anthropic, so this draft is unchanged and its status must
    // survive the revert.
    f.model.setDraft(Provider::anthropic, QString());
    QCoro::Task<> test = f.model.testKey(Provider::anthropic); // blank: answers at once
    runToCompletion(std::move(test));
    f.model.setDraft(Provider::openai, QStringLiteral("sk-typed"));
    QCoro::Task<> second = f.model.testKey(Provider::openai);
    // Index 0 is openai's corrector, although its test came second: the blank anthropic test asked
    // for none.
    f.correctors[0]->answer({QStringLiteral("ok"), 1, 1});
    runToCompletion(std::move(second));
    ASSERT_TRUE(f.model.status(Provider::openai));

    f.model.revert();
    // The valid status was for "sk-typed", which the revert has replaced with "sk-1", so it must
    // not stand beside the other key.
    EXPECT_FALSE(f.model.status(Provider::openai));
    EXPECT_EQ(f.model.status(Provider::anthropic), KeyTestStatus::invalid(f.strings.keyRequired));
    EXPECT_EQ(f.model.drafts().at(Provider::openai), QStringLiteral("sk-1"));
}

TEST(ProvidersViewModel, OnDeviceSwitchStoresRefreshesAndTells)
{
    Fixture f;
    f.model.reload();
    f.model.setOnDeviceEnabled(false); // unchanged: nothing happens
    EXPECT_EQ(f.keysChanged, 0);

    f.model.setOnDeviceEnabled(true); // on, but the system says unavailable
    EXPECT_TRUE(f.settings.store->onDeviceEnabled());
    // The switch was stored, so the owner is told even though no model became available.
    EXPECT_EQ(f.keysChanged, 1);
    EXPECT_TRUE(f.model.availableModels().empty());

    f.onDevice->current = OnDeviceStatus::available();
    // Changing the fake's status does not reach the list by itself; the model has to be asked to
    // rebuild it.
    f.model.refreshModels();
    ASSERT_EQ(f.model.availableModels().size(), 1u);
    EXPECT_EQ(f.model.availableModels()[0].id, Models::onDeviceModel().id);

    f.model.setOnDeviceEnabled(false);
    EXPECT_FALSE(f.settings.store->onDeviceEnabled());
    EXPECT_TRUE(f.model.availableModels().empty());
    // One call for switching on and one for switching off; refreshModels() adds none.
    EXPECT_EQ(f.keysChanged, 2);
}

// The local model server is asked anew when the tab is shown and after its address changed; its
// answer is what the section shows.
TEST(ProvidersViewModel, ServerAddressIsStoredAndTheServerAskedAgain)
{
    Fixture f;
    EXPECT_EQ(f.model.localModelAddress(), QStringLiteral("http://127.0.0.1:11434/v1")); // the default
    f.model.reload();
    // The reload asks the server once; the counts below go on from here.
    EXPECT_EQ(f.onDevice->refreshes, 1);

    int shown = 0;
    QObject::connect(&f.model, &ProvidersViewModel::onDeviceStatusChanged, [&shown] { ++shown; });
    // The new answer is set up before the address changes, because setting the address is what
    // makes the model ask for it.
    f.onDevice->current = OnDeviceStatus::available();
    f.onDevice->listed = {QStringLiteral("gemma3:4b"), QStringLiteral("qwen3:8b")};
    f.model.setLocalModelAddress(QStringLiteral("  http://127.0.0.1:8080/v1 "));
    EXPECT_EQ(f.settings.store->localModelAddress(), QStringLiteral("http://127.0.0.1:8080/v1"));
    EXPECT_EQ(f.onDevice->refreshes, 2);
    // One signal for one new answer, not one for each value that changed.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(f.model.onDeviceStatus().isAvailable());
    EXPECT_EQ(f.model.localModels(), f.onDevice->listed);

    // Equal to the stored address, which was trimmed on the way in, so there is no reason to ask
    // the server again.
    f.model.setLocalModelAddress(QStringLiteral("http://127.0.0.1:8080/v1")); // unchanged: not asked again
    EXPECT_EQ(f.onDevice->refreshes, 2);

    f.model.setLocalModel(QStringLiteral("qwen3:8b"));
    EXPECT_EQ(f.settings.store->localModel(), QStringLiteral("qwen3:8b"));
}

// The typed address is saved with the keys in one Save: a usable one is stored, one that cannot be
// used is kept as typed and said so, whatever happens to the keys beside it.
TEST(ProvidersViewModel, TheTypedAddressIsSavedWithTheKeysWhenItCanBeUsed)
{
    struct Case {
        const char *name;
        const char *address;
        bool keyRefused;
        // Independent of keyRefused: the four rows pair each kind of address with an accepted and
        // a refused key.
        bool addressStored;
    };
    const Case cases[] = {
        {"a usable address and a key", " http://127.0.0.1:8080/v1 ", false, true},
        {"a usable address and a refused key", "http://127.0.0.1:8080/v1", true, true},
        {"an address that cannot be used and a key", "file:///etc/passwd", false, false},
        {"an address that cannot be used and a refused key", "http:///v1", true, false},
    };
    const QString stored = QStringLiteral("http://127.0.0.1:11434/v1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.model.reload();
        if (c.keyRefused)
            f.keys->refuse = {Provider::openai};
        const QString typed = QString::fromLatin1(c.address);
        // Sets only the draft, unlike setLocalModelAddress(), which stores and asks the server
        // straight away.
        f.model.setLocalModelAddressDraft(typed);
        f.model.setDraft(Provider::openai, QStringLiteral("sk-new"));
        EXPECT_TRUE(f.model.localModelAddressChanged());
        EXPECT_EQ(f.settings.store->localModelAddress(), stored) << "typing stores nothing";
        // Read after the reload, which asks the server too, so that the difference below comes
        // from the save alone.
        const int asked = f.onDevice->refreshes;

        const bool saved = runToCompletion(f.model.save());
        // True only if both parts were stored. In the second row the address goes in and the key
        // does not, so the result is false although the store has changed.
        EXPECT_EQ(saved, !c.keyRefused && c.addressStored);
        EXPECT_EQ(f.settings.store->localModelAddress(), c.addressStored ? typed.trimmed() : stored);
        EXPECT_EQ(f.onDevice->refreshes, asked + (c.addressStored ? 1 : 0)) << "the server asked at the new address";
        // A stored address comes back trimmed; one that cannot be used stays exactly as typed, so
        // the user can correct it.
        EXPECT_EQ(f.model.localModelAddressDraft(), c.addressStored ? typed.trimmed() : typed);
        EXPECT_EQ(f.model.localModelAddressChanged(), !c.addressStored);
        EXPECT_EQ(f.keys->keys.at(Provider::openai), c.keyRefused ? QString() : QStringLiteral("sk-new"));
        // Both messages can apply at once. In the last row the error is the key text, a space and
        // then the address text, in that order.
        QStringList said;
        if (c.keyRefused)
            said << f.strings.saveFailed;
        if (!c.addressStored)
            said << f.strings.addressNotSaved;
        EXPECT_EQ(f.model.saveError().value_or(QString()), said.join(QLatin1Char(' ')));
        EXPECT_EQ(f.model.justSaved(), saved);
        // Holds in the second row too, where the address is the only thing that was stored.
        EXPECT_FALSE(f.model.justSavedAddressOnly());

        // Whatever a row left unsaved, the refused key or the unusable address, is dropped, and
        // the drafts match the store again.
        f.model.revert();
        EXPECT_EQ(f.model.localModelAddressDraft(), f.settings.store->localModelAddress());
        EXPECT_FALSE(f.model.hasUnsavedChanges());
    }
}

// The model outlives nothing it awaits: a test still running when the model goes away ends quietly.
TEST(ProvidersViewModel, TestOutlivingItsModelEndsQuietly)
{
    // On the heap, so that the model can be destroyed in the middle of the test.
    auto f = std::make_unique<Fixture>();
    f->model.setDraft(Provider::openai, QStringLiteral("sk-1"));
    QCoro::Task<> test = f->model.testKey(Provider::openai);
    // These copies keep the corrector and the key store alive once the fixture is gone, so the
    // first can still answer and the second be inspected.
    std::shared_ptr<ControlledCorrector> corrector = f->correctors[0];
    auto keys = f->keys;
    // Destroys the model while testKey() is suspended, waiting for its answer.
    f.reset();
    EXPECT_TRUE(corrector->answer({QStringLiteral("ok"), 1, 1})) << "the answer comes after its model is gone";
    runToCompletion(std::move(test));
    // Lets any work still queued run before the checks, so that a late write would show up in
    // saves.
    settle();
    EXPECT_EQ(corrector->calls().size(), 1u);
    EXPECT_EQ(keys->saves, 0) << "a test saves nothing";
    EXPECT_EQ(keys->keys, ProvidersViewModel::emptyKeys());
}

} // namespace
