/*
 * Runs the first-run setup: it tracks whether accessibility is granted, whether a key is stored
 * and whether that key works, and marks setup completed once the steps allow it. refresh() brings
 * this state up to date, with a ticker polling accessibility until it is granted. Tests, saves and
 * the local model check are coroutines that wait for outside answers, so they hold a QPointer and
 * look at it before touching the model again. The key status doubles as the marker of a running
 * test: an answer is applied only while the status still reads testing.
 */
#include "app/onboarding/SetupViewModel.h"

#include "app/services/correction/job/ModelForKeys.h"

#include "app/services/keys/KeyTester.h"
#include "app/services/settings/LocalModelAddress.h"
#include "core/correction/Models.h"
#include "app/onboarding/SetupLaunch.h"
#include "core/text/TextWhitespace.h"

#include <QPointer>

#include <exception>

namespace ww {

SetupViewModel::SetupViewModel(SetupStrings strings, Dependencies dependencies, QObject *parent)
    : QObject(parent), strings_(std::move(strings)), dependencies_(std::move(dependencies))
{
    // Set directly and not through the setter, since nothing can be connected to the signal yet.
    accessibilityGranted_ = dependencies_.accessibility->isTrusted();
}

SetupViewModel::~SetupViewModel()
{
    stopPolling();
}

void SetupViewModel::setProvider(Provider provider)
{
    if (provider == provider_)
        return;
    provider_ = provider;
    emit providerChanged(provider_);
    // The old status spoke of a key for the other provider.
    setKeyStatus(std::nullopt);
}

void SetupViewModel::setKeyDraft(const QString &draft)
{
    if (draft == keyDraft_)
        return;
    keyDraft_ = draft;
    emit keyDraftChanged(keyDraft_);
    setKeyStatus(std::nullopt);
}

void SetupViewModel::setStrings(SetupStrings strings)
{
    strings_ = std::move(strings);
    emit stringsChanged();
}

void SetupViewModel::refresh(std::optional<bool> keyPresent)
{
    setAccessibilityGranted(dependencies_.accessibility->isTrusted());
    if (keyPresent) {
        setKeyPresent(*keyPresent);
        // A key found in the store counts as working without a test; only one saved untested in
        // this window has to wait for the provider's answer.
        setKeyWorks(*keyPresent);
        checkCompletion();
    } else {
        // The raised number makes an earlier read still under way stale, so only the latest one
        // reports.
        readKeyPresence(QPointer(this), ++keyPresenceRead_, dependencies_.keys);
    }
    // A refresh while the ticker runs leaves it alone; starting it again would replace the tick
    // and put off the next check.
    if (accessibilityGranted_ || isPolling_)
        return;
    isPolling_ = true;
    dependencies_.ticker->start([model = QPointer(this)] {
        if (model)
            model->pollAccessibility();
    });
}

QCoro::Task<> SetupViewModel::readKeyPresence(QPointer<SetupViewModel> self, std::uint64_t read,
                                              std::shared_ptr<KeyStoring> keys)
{
    QCoro::Task<bool> stored = SetupLaunch::hasStoredKey(std::move(keys));
    const bool present = co_await std::move(stored);
    // The number differs when a newer read or a save came in between. A read numbered 3 that
    // returns after a save has raised the count to 4 is dropped, or it could report no key just
    // after one was stored.
    if (!self || self->keyPresenceRead_ != read)
        co_return;
    self->setKeyPresent(present);
    self->setKeyWorks(present);
    self->checkCompletion();
}

void SetupViewModel::checkCompletion()
{
    // The flag is set here and not cleared, so a step undone later does not take the completion
    // back.
    if (isComplete())
        dependencies_.flag->setSetupCompleted(true);
}

void SetupViewModel::pollAccessibility()
{
    setAccessibilityGranted(dependencies_.accessibility->isTrusted());
    checkCompletion();
    if (accessibilityGranted_)
        stopPolling();
}

void SetupViewModel::stopPolling()
{
    // Makes the call harmless when nothing is polling, so finish() and the destructor can both
    // make it.
    if (!isPolling_)
        return;
    isPolling_ = false;
    dependencies_.ticker->stop();
}

QCoro::Task<void> SetupViewModel::testKey()
{
    const QPointer<SetupViewModel> self(this);
    const QString key = trimmedText(keyDraft_);
    setKeyStatus(KeyTestStatus::testing());
    KeyTestContext context{dependencies_.correctors, strings_.keyRequired, strings_.testFailedGeneric, strings_.keyRejected};
    const KeyTestStatus answer = co_await KeyTester::test(provider_, key, std::move(context));
    // A change of the draft or the provider, or a save, while the test ran wins over its answer.
    if (self && self->keyStatus_ == KeyTestStatus::testing())
        self->setKeyStatus(answer);
}

QCoro::Task<void> SetupViewModel::saveKey()
{
    // Read before storeDraft(), which clears the status on success. The provider and the key are
    // copied here for a like reason: the draft is emptied by the save, and the provider may change
    // during it.
    const bool passed = keyStatus_ == KeyTestStatus::valid();
    const QPointer<SetupViewModel> self(this);
    const Provider provider = provider_;
    const QString key = trimmedText(keyDraft_);
    const bool stored = co_await storeDraft();
    if (!stored || !self)
        co_return;
    if (passed) {
        setKeyWorks(true);
        checkCompletion();
        co_return;
    }
    // Stored untested: the step turns green only once the provider has taken the key.
    setKeyStatus(KeyTestStatus::testing());
    KeyTestContext context{dependencies_.correctors, strings_.keyRequired, strings_.testFailedGeneric, strings_.keyRejected};
    const KeyTestStatus answer = co_await KeyTester::test(provider, key, std::move(context));
    if (!self || self->keyStatus_ != KeyTestStatus::testing())
        co_return;
    self->setKeyStatus(answer);
    if (answer == KeyTestStatus::valid()) {
        self->setKeyWorks(true);
        self->checkCompletion();
    }
}

QCoro::Task<bool> SetupViewModel::storeDraft()
{
    // A second save during the first would load the keys before the first had written its own, and
    // could then write them back without it.
    if (isSaving_)
        co_return false;
    const QString key = trimmedText(keyDraft_);
    setSaveError(std::nullopt);
    if (key.isEmpty()) {
        setKeyStatus(KeyTestStatus::invalid(strings_.keyRequired));
        co_return false;
    }
    const QPointer<SetupViewModel> self(this);
    const std::shared_ptr<KeyStoring> keys = dependencies_.keys;
    const Provider provider = provider_;
    isSaving_ = true;
    bool saved = false;
    APIKeys all;
    try {
        // All keys are loaded and one entry is replaced, so the other providers' keys are written
        // back with it. If loading throws, saveKeys is not reached, and the stored keys are not
        // overwritten by a map holding just this one.
        all = co_await keys->loadKeys();
        all[provider] = key;
        co_await keys->saveKeys(all);
        saved = true;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return false;
    isSaving_ = false;
    if (!saved) {
        // The failure's own text may name the store's internals; the user sees the plain message.
        setSaveError(strings_.saveFailed);
        co_return false;
    }
    // Outdates a presence read begun before the save.
    ++keyPresenceRead_;
    storeModelForProviders(*dependencies_.settings, providersWithKeys(all), *dependencies_.onDevice);
    setKeyDraft(QString());
    // setKeyDraft() returns early when the draft is already empty, so the status is cleared
    // separately.
    setKeyStatus(std::nullopt);
    setKeyPresent(true);
    // Called last, so that a listener finds the new key, the model and this object's state in
    // place.
    if (dependencies_.onKeysChanged)
        dependencies_.onKeysChanged();
    co_return true;
}

QCoro::Task<void> SetupViewModel::submitKeyDraft()
{
    if (isBlank(keyDraft_))
        co_return;
    const QPointer<SetupViewModel> self(this);
    co_await testKey();
    // Saved only when the key just tested is still the one typed.
    if (self && self->keyStatus_ == KeyTestStatus::valid())
        co_await self->saveKey();
}

SetupViewModel::DraftOnLeave SetupViewModel::draftOnLeave() const
{
    if (isBlank(keyDraft_))
        return DraftOnLeave::nothing;
    // A draft that was never tested, failed its test or is still being tested leads to the
    // question; only one that passed is saved without asking.
    return keyStatus_ == KeyTestStatus::valid() ? DraftOnLeave::save : DraftOnLeave::ask;
}

void SetupViewModel::finish()
{
    // SetupLaunch looks at this flag first, so the window stays away at later launches even when
    // steps are left open.
    dependencies_.flag->setSetupDismissed(true);
    stopPolling();
    if (dependencies_.onClose)
        dependencies_.onClose();
}

QCoro::Task<void> SetupViewModel::useLocalModel()
{
    if (!offersLocalModel())
        co_return;
    const QPointer<SetupViewModel> self(this);
    const std::shared_ptr<OnDeviceAvailability> onDevice = dependencies_.onDevice;
    const OnDeviceStatus status = co_await onDevice->refresh();
    if (!self)
        co_return;
    // Setup shows where the text goes (localModelAway).
    onDevice->markShown();
    // Also stored when there is no reason, which clears the problem of an earlier try.
    localModelProblem_ = status.unavailableReason();
    if (localModelProblem_) {
        emit localModelChanged();
        co_return;
    }
    dependencies_.onDeviceSwitch->setOnDeviceEnabled(true);
    dependencies_.settings->setModel(Models::onDeviceModel().id);
    emit localModelChanged();
    checkCompletion();
    if (dependencies_.onKeysChanged)
        dependencies_.onKeysChanged();
}

QCoro::Task<void> SetupViewModel::followLocalModelSetting()
{
    emit localModelChanged();
    checkCompletion();
    // Asks again only while a problem is on show and the model is off; otherwise there is no
    // message that could be out of date.
    if (!localModelProblem_ || localModelOn())
        co_return;
    const QPointer<SetupViewModel> self(this);
    const std::shared_ptr<OnDeviceAvailability> onDevice = dependencies_.onDevice;
    const OnDeviceStatus status = co_await onDevice->refresh();
    // A try of the button meanwhile has the newer answer.
    if (!self || !self->localModelProblem_)
        co_return;
    // An empty reason removes the message but does not switch the model on: that is left to
    // useLocalModel().
    self->localModelProblem_ = status.unavailableReason();
    emit self->localModelChanged();
}

QString SetupViewModel::localModelAddress() const
{
    return dependencies_.localModel ? dependencies_.localModel->localModelAddress() : QString();
}

bool SetupViewModel::localModelAway() const
{
    const QString address = localModelAddress();
    // False when setup does not offer the local model, whatever its address.
    return offersLocalModel()
        && sendsElsewhere(address, address, dependencies_.onDevice && dependencies_.onDevice->leavesThisComputer());
}

// Like the setters below, it signals only a real change and stores the value first, so a handler
// that reads the model sees the new state.
void SetupViewModel::setAccessibilityGranted(bool granted)
{
    if (granted == accessibilityGranted_)
        return;
    accessibilityGranted_ = granted;
    emit accessibilityGrantedChanged(granted);
}

void SetupViewModel::setKeyPresent(bool present)
{
    if (present == keyPresent_)
        return;
    keyPresent_ = present;
    emit keyPresentChanged(present);
}

void SetupViewModel::setKeyWorks(bool works)
{
    if (works == keyWorks_)
        return;
    keyWorks_ = works;
    emit keyWorksChanged(works);
}

void SetupViewModel::setKeyStatus(std::optional<KeyTestStatus> status)
{
    if (status == keyStatus_)
        return;
    keyStatus_ = std::move(status);
    emit keyStatusChanged();
}

void SetupViewModel::setSaveError(std::optional<QString> error)
{
    if (error == saveError_)
        return;
    saveError_ = std::move(error);
    emit saveErrorChanged();
}

SetupViewModel::KeyStep SetupViewModel::keyStep() const
{
    // A working key wins over the local model, so the step reads done and not optional when both
    // are there.
    if (keyWorks_)
        return KeyStep::done;
    return localModelOn() ? KeyStep::optional : KeyStep::toDo;
}

QString SetupViewModel::keyDetail() const
{
    if (keyWorks_)
        return strings_.keyPresent;
    // Reached after a save whose key has not passed a test: the key is stored, but keyWorks_ is
    // still false.
    if (keyPresent_)
        return strings_.keyStoredUntested;
    return localModelOn() ? strings_.keyOptional : strings_.keyDetail;
}

QString SetupViewModel::intro() const
{
    return localModelOn() ? strings_.introLocalModel : strings_.intro;
}

QString SetupViewModel::tryDetail() const
{
    // Asked on each call and not kept, so a shortcut changed while setup is open shows at the next
    // read.
    const std::optional<QString> shortcut = dependencies_.currentShortcut();
    if (!shortcut)
        return strings_.tryNoShortcut;
    return strings_.tryDetail(*shortcut, dependencies_.session.wayland);
}

} // namespace ww
