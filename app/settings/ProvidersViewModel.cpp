/*
 * Backs an editor for provider API keys, the local model's address and the on-device switch. Key
 * drafts are kept apart from stored_, the keys last read or written: save() writes those that
 * differ, and reload() replaces both. After a read, a save, a change of the switch or an on-device
 * check, refreshModels() derives the available models again. Reads, checks and key tests run as
 * coroutines that hold a QPointer and a number or ticket, so an answer arriving after the object
 * is gone, or after a newer request, is dropped.
 */
#include "app/settings/ProvidersViewModel.h"

#include "app/services/correction/job/ModelForKeys.h"
#include "app/services/settings/LocalModelAddress.h"
#include "core/correction/Models.h"
#include "core/text/TextWhitespace.h"

namespace ww {

namespace {

// Keeps a missing entry (nullopt) apart from an empty key, and looks up without inserting as
// operator[] would.
std::optional<QString> entry(const APIKeys &keys, Provider provider)
{
    const auto found = keys.find(provider);
    if (found == keys.end())
        return std::nullopt;
    return found->second;
}

} // namespace

// Reads no keys: drafts_ and stored_ hold empty strings until reload() has loaded the real ones.
ProvidersViewModel::ProvidersViewModel(Dependencies dependencies, SettingsStrings strings, QObject *parent)
    : QObject(parent),
      drafts_(emptyKeys()),
      addressDraft_(dependencies.settings.localModelAddress()),
      onDeviceStatus_(dependencies.onDevice->status()),
      strings_(std::move(strings)),
      keys_(std::move(dependencies.keys)),
      correctors_(std::move(dependencies.correctors)),
      onDevice_(std::move(dependencies.onDevice)),
      settings_(dependencies.settings),
      onKeysChanged_(std::move(dependencies.onKeysChanged)),
      stored_(emptyKeys())
{
    // A correction's look at the server may find its name on another computer: the warning shows then.
    if (const std::shared_ptr<OnDeviceAnswers> answers = onDevice_->answers())
        connect(answers.get(), &OnDeviceAnswers::answered, this, &ProvidersViewModel::localModelsChanged);
    // The switch is the store's: setup may turn it while this model lives.
    connect(&settings_, &SettingsStore::onDeviceEnabledChanged, this, [this](bool enabled) {
        emit onDeviceEnabledChanged(enabled);
        // Covers a change made by setOnDeviceEnabled() as well as one made elsewhere, so the
        // setter need not refresh the models itself.
        refreshModels();
    });
}

const APIKeys &ProvidersViewModel::emptyKeys()
{
    // Each key provider gets an empty string rather than no entry, so an empty draft compares
    // equal to it and is no unsaved change.
    static const APIKeys empty = [] {
        APIKeys keys;
        for (Provider provider : apiKeyProviders())
            keys.emplace(provider, QString());
        return keys;
    }();
    return empty;
}

void ProvidersViewModel::setDraft(Provider provider, const QString &text)
{
    APIKeys drafts = drafts_;
    drafts[provider] = text;
    assignDrafts(std::move(drafts));
}

void ProvidersViewModel::assignDrafts(APIKeys drafts)
{
    // The new drafts are in place before the signal, so listeners read the new text; the old set
    // serves to find which providers changed.
    const APIKeys previous = std::exchange(drafts_, std::move(drafts));
    emit draftsChanged();
    resetStatuses(previous);
}

void ProvidersViewModel::resetStatuses(const APIKeys &previous)
{
    bool changed = false;
    for (Provider provider : apiKeyProviders()) {
        // A test result belongs to the exact text it was run on. The comparison is untrimmed, so
        // even an added space clears it, while untouched providers keep theirs.
        if (entry(drafts_, provider) == entry(previous, provider))
            continue;
        // Asked before clear() removes the status, so that statusChanged is sent only when there
        // was something to remove.
        changed = changed || statuses_.status(provider).has_value();
        statuses_.clear(provider); // also drops the answer of a test still running
    }
    if (changed)
        emit statusChanged();
}

void ProvidersViewModel::setSaveError(std::optional<QString> error)
{
    saveError_ = std::move(error);
    emit saveErrorChanged();
}

void ProvidersViewModel::setJustSaved(bool saved)
{
    justSaved_ = saved;
    emit justSavedChanged();
}

void ProvidersViewModel::setOnDeviceStatus(OnDeviceStatus status)
{
    onDeviceStatus_ = status;
    emit onDeviceStatusChanged();
}

void ProvidersViewModel::setOnDeviceEnabled(bool enabled)
{
    if (enabled == settings_.onDeviceEnabled()) {
        // Nothing to store, but a control the user flipped still hears the value that holds.
        emit onDeviceEnabledChanged(enabled);
        return;
    }
    settings_.setOnDeviceEnabled(enabled); // announced back, with the models it makes usable
    if (onKeysChanged_)
        onKeysChanged_();
}

void ProvidersViewModel::setStrings(SettingsStrings strings)
{
    strings_ = std::move(strings);
    emit stringsChanged();
}

QString ProvidersViewModel::trimmedDraft(Provider provider) const
{
    return trimmedText(entry(drafts_, provider).value_or(QString()));
}

bool ProvidersViewModel::localModelAddressChanged() const
{
    // Only the draft is trimmed here, so spaces typed around the stored address are no change.
    return addressDraft_.trimmed() != settings_.localModelAddress();
}

bool ProvidersViewModel::hasUnsavedChanges() const
{
    return localModelAddressChanged() || keysChanged();
}

bool ProvidersViewModel::keysChanged() const
{
    for (Provider provider : apiKeyProviders()) {
        if (std::optional<QString>(trimmedDraft(provider)) != entry(stored_, provider))
            return true;
    }
    return false;
}

// Lists providers whose test came out invalid and whose draft still differs from the stored key;
// rejectedOnly narrows this to results where isRejection() holds. A failing key that is already
// stored is left out, as revertDrafts() would have no other key to go back to.
std::vector<Provider> ProvidersViewModel::failedDrafts(bool rejectedOnly) const
{
    std::vector<Provider> failed;
    for (Provider provider : apiKeyProviders()) {
        const std::optional<KeyTestStatus> tested = statuses_.status(provider);
        if (!tested || tested->kind() != KeyTestStatus::Kind::invalid || (rejectedOnly && !tested->isRejection()))
            continue;
        if (std::optional<QString>(trimmedDraft(provider)) != entry(stored_, provider))
            failed.push_back(provider);
    }
    return failed;
}

// Collects the changes first and assigns them in one go, so listeners get one draftsChanged and
// the statuses of the changed drafts are cleared.
void ProvidersViewModel::revertDrafts(const std::vector<Provider> &providers)
{
    APIKeys drafts = drafts_;
    for (Provider provider : providers)
        drafts[provider] = entry(stored_, provider).value_or(QString());
    assignDrafts(std::move(drafts));
}

void ProvidersViewModel::reload()
{
    if (saving_) {
        // Read once the write has landed, or the read could miss it.
        reloadAfterSave_ = true;
        return;
    }
    statuses_.clearAll();
    emit statusChanged();
    setJustSaved(false);
    addressDraft_ = settings_.localModelAddress(); // a window shown again starts from the stored address
    checkOnDevice();
    setReading(true);
    // The raised number outdates a read still under way: if read 2 starts before read 1 has ended,
    // only 2 still matches readGeneration_.
    readStoredKeys(QPointer(this), ++readGeneration_, keys_);
}

QCoro::Task<> ProvidersViewModel::readStoredKeys(QPointer<ProvidersViewModel> self, std::uint64_t read,
                                                 std::shared_ptr<KeyStoring> keys)
{
    std::optional<APIKeys> loaded;
    try {
        loaded = co_await keys->loadKeys();
    } catch (...) {
    }
    // self is tested before its member is read, since the object may have gone during the wait. A
    // failed load arrives here as an empty optional.
    if (self && self->readGeneration_ == read)
        self->showStoredKeys(std::move(loaded));
}

void ProvidersViewModel::showStoredKeys(std::optional<APIKeys> loaded)
{
    // A read that failed is said as such; the store's error itself is never shown.
    setSaveError(loaded ? std::nullopt : std::optional(strings_.loadFailed));
    // After a failed read stored_ falls back to empty keys; keysRead_ tells refreshModels() not to
    // take them for the user's real set.
    keysRead_ = loaded.has_value();
    stored_ = loaded ? *std::move(loaded) : emptyKeys();
    setReading(false);
    assignDrafts(stored_);
    refreshModels();
}

void ProvidersViewModel::revert()
{
    // Set before assignDrafts(), whose draftsChanged announces the address draft too.
    addressDraft_ = settings_.localModelAddress();
    assignDrafts(stored_);
    setSaveError(std::nullopt);
    setJustSaved(false);
}

// Writes the changed address, then each changed key in turn; true means nothing failed, also when
// there was nothing to save. One failure does not stop the rest: if A fails and B succeeds, B is
// stored, the error is set and the result is false.
QCoro::Task<bool> ProvidersViewModel::save()
{
    if (isBusy())
        co_return false;
    // This object may be destroyed during a co_await, so self is tested before members are used
    // again, and the local keys pointer keeps the store alive.
    const QPointer<ProvidersViewModel> self(this);
    const std::shared_ptr<KeyStoring> keys = keys_;
    setSaving(true);
    setSaveError(std::nullopt);
    bool savedAny = false;
    bool failed = false;
    // The address is the settings file's, written at once; the keys wait on the key store.
    bool addressRefused = false;
    bool savedAddress = false;
    if (localModelAddressChanged()) {
        // Checked here because setLocalModelAddress() returns silently on an address with a
        // problem, and the user must be told.
        addressRefused = localModelAddressProblem(addressDraft_).has_value();
        if (!addressRefused) {
            setLocalModelAddress(addressDraft_);
            savedAddress = true;
        }
    }
    for (Provider provider : apiKeyProviders()) {
        // Read on each turn, so text edited while an earlier provider was being written is saved
        // as it stands now.
        const QString key = trimmedDraft(provider);
        if (std::optional<QString>(key) == entry(stored_, provider))
            continue;
        bool saved = false;
        try {
            // Each provider reads and writes the whole set, so a key another window wrote meanwhile survives.
            APIKeys all = co_await keys->loadKeys();
            all[provider] = key;
            co_await keys->saveKeys(std::move(all));
            saved = true;
        } catch (...) {
        }
        if (!self)
            co_return false;
        if (saved) {
            // Updated only once the write has succeeded: a key that failed stays an unsaved
            // change, and the next save() tries it again.
            stored_[provider] = key;
            savedAny = true;
        } else {
            failed = true;
            setSaveError(strings_.saveFailed);
        }
    }
    if (addressRefused) {
        failed = true;
        // Joined to a key error set in the loop, so neither message hides the other.
        setSaveError(saveError_ ? *saveError_ + QLatin1Char(' ') + strings_.addressNotSaved : strings_.addressNotSaved);
    }
    cleanDrafts();
    refreshModels();
    // Set before setJustSaved(), so listeners to justSavedChanged find it up to date.
    savedAddressOnly_ = savedAddress && !savedAny;
    setJustSaved((savedAny || savedAddress) && !failed);
    setSaving(false);
    // Called when at least one key was written, even if another failed.
    if (savedAny && onKeysChanged_)
        onKeysChanged_();
    // saving_ is false by now, so a reload() put off during the save goes through, and the
    // exchange makes it run once. self is tested again because the callback has just run.
    if (self && std::exchange(self->reloadAfterSave_, false))
        self->reload();
    co_return !failed;
}

// Replaces drafts that differ from the stored key only by what trimming removes: " ab " becomes
// "ab" once "ab" is stored. A draft whose write failed does not match and is kept.
void ProvidersViewModel::cleanDrafts()
{
    APIKeys cleaned = drafts_;
    bool draftsCleaned = false;
    for (Provider provider : apiKeyProviders()) {
        const std::optional<QString> storedKey = entry(stored_, provider);
        if (storedKey && trimmedDraft(provider) == *storedKey && entry(drafts_, provider) != storedKey) {
            cleaned[provider] = *storedKey;
            draftsCleaned = true;
        }
    }
    if (draftsCleaned)
        assignDrafts(std::move(cleaned));
}

void ProvidersViewModel::setReading(bool reading)
{
    reading_ = reading;
    emit busyChanged();
}

void ProvidersViewModel::setSaving(bool saving)
{
    saving_ = saving;
    emit busyChanged();
}

void ProvidersViewModel::refreshModels()
{
    Models::EnabledProviders enabled = providersWithKeys(stored_);
    // Keys that could not be read say nothing of what the user has: the stored model stays.
    if (keysRead_)
        storeModelForProviders(settings_, enabled, *onDevice_);
    // This provider is enabled by the on-device state and the settings, not by a stored key, so it
    // is set apart from providersWithKeys().
    enabled[Provider::apple] = offersOnDeviceModel(settings_, *onDevice_);
    availableModels_ = Models::available(enabled);
    emit availableModelsChanged();
}

QCoro::Task<> ProvidersViewModel::testKey(Provider provider)
{
    // Key, ticket and texts are taken before the wait, so the test runs on the draft as it is now.
    const QString key = trimmedDraft(provider);
    const KeyTestStatuses::Ticket ticket = statuses_.begin(provider);
    emit statusChanged();
    return finishTest(QPointer(this), ticket, key, {correctors_, strings_.keyRequired, strings_.testFailedGeneric, strings_.keyRejected});
}

QCoro::Task<> ProvidersViewModel::finishTest(QPointer<ProvidersViewModel> self, KeyTestStatuses::Ticket ticket, QString key,
                                             KeyTestContext context)
{
    const KeyTestStatus answer = co_await KeyTester::test(ticket.provider, std::move(key), std::move(context));
    // finish() turns down a ticket dropped in the meantime, for instance by an edit of the draft;
    // no signal is sent then.
    if (self && self->statuses_.finish(ticket, answer))
        emit self->statusChanged();
}

void ProvidersViewModel::setLocalModelAddressDraft(const QString &text)
{
    addressDraft_ = text;
    emit draftsChanged();
}

void ProvidersViewModel::setLocalModelAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed == settings_.localModelAddress() || localModelAddressProblem(trimmed))
        return;
    settings_.setLocalModelAddress(trimmed);
    addressDraft_ = trimmed;
    emit draftsChanged();
    // The last check was made with the former address; a new one also outdates any check still
    // running.
    checkOnDevice();
}

void ProvidersViewModel::setLocalModel(const QString &model)
{
    if (model == localModel())
        return;
    settings_.setLocalModel(model);
    emit localModelsChanged();
}

void ProvidersViewModel::checkOnDevice()
{
    readOnDevice(QPointer(this), ++onDeviceCheck_, onDevice_);
}

QCoro::Task<> ProvidersViewModel::readOnDevice(QPointer<ProvidersViewModel> self, std::uint64_t check,
                                               std::shared_ptr<OnDeviceAvailability> onDevice)
{
    const OnDeviceStatus status = co_await onDevice->refresh();
    // As with the key reads, only the latest check may report; an older answer could describe a
    // former address.
    if (!self || self->onDeviceCheck_ != check)
        co_return;
    emit self->localModelsChanged();
    self->setOnDeviceStatus(status);
    // What the tab shows now is where the user is told the text goes.
    onDevice->markShown();
    // Comes after the refresh, so that offersOnDeviceModel() is asked again with the new state.
    self->refreshModels();
}

} // namespace ww
