#pragma once

#include "app/services/correction/CorrectorMaking.h"
#include "app/services/keys/KeyStoring.h"
#include "app/services/keys/KeyTestStatuses.h"
#include "app/services/keys/KeyTester.h"
#include "app/services/ondevice/OnDeviceAvailability.h"
#include "app/services/settings/SettingsStore.h"
#include "app/settings/SettingsStrings.h"
#include "core/correction/ModelInfo.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ww {

// The Providers tab: a typed draft per key-based provider, the keys as last read or written, a
// test per key, the local model server's address as typed, saving, the on-device switch, and the
// models the Correction tab offers. Keys are
// never logged, and no error text of the key store is ever shown. The key store answers later
// (it may wait on its unlock prompt): while it reads, the drafts wait for the stored keys; while it
// reads or writes, nothing else is saved. Once the keys are known, the stored default model follows
// them (storeModelForProviders).
class ProvidersViewModel final : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        std::shared_ptr<KeyStoring> keys;
        std::shared_ptr<CorrectorMaking> correctors;
        std::shared_ptr<OnDeviceAvailability> onDevice;
        // The on-device switch, and the default model that follows the keys.
        SettingsStore &settings;
        std::function<void()> onKeysChanged; // after keys were saved or the switch changed
    };

    // Reads nothing from the key store: drafts and stored keys start empty until reload().
    ProvidersViewModel(Dependencies dependencies, SettingsStrings strings, QObject *parent = nullptr);

    // Each key-based provider with the empty text.
    static const APIKeys &emptyKeys();

    const APIKeys &drafts() const { return drafts_; }
    std::optional<KeyTestStatus> status(Provider provider) const { return statuses_.status(provider); }
    const std::optional<QString> &saveError() const { return saveError_; }
    bool justSaved() const { return justSaved_; }
    // The last save stored the server address and no key.
    bool justSavedAddressOnly() const { return justSaved_ && savedAddressOnly_; }
    const std::vector<ModelInfo> &availableModels() const { return availableModels_; }
    const OnDeviceStatus &onDeviceStatus() const { return onDeviceStatus_; }
    bool onDeviceEnabled() const { return settings_.onDeviceEnabled(); }
    // The local model server's address, its models as it last listed them, and the one chosen.
    QString localModelAddress() const { return settings_.localModelAddress(); }
    // The address as typed in the tab: stored by save() alone, and only when it can be used.
    const QString &localModelAddressDraft() const { return addressDraft_; }
    // The typed address differs from the stored one.
    bool localModelAddressChanged() const;
    QStringList localModels() const { return onDevice_->models(); }
    QString localModel() const { return onDevice_->modelName(); }
    // The address in use resolved to another computer when the server was last asked.
    bool localModelLeavesComputer() const { return onDevice_->leavesThisComputer(); }
    const SettingsStrings &strings() const { return strings_; }
    const APIKeys &stored() const { return stored_; }
    // The stored keys are being read (after reload()), or saved keys written.
    bool isReading() const { return reading_; }
    bool isSaving() const { return saving_; }
    bool isBusy() const { return reading_ || saving_; }

    // The key field's edit: the text as typed. A changed draft drops the provider's test status.
    void setDraft(Provider provider, const QString &text);
    void setOnDeviceStatus(OnDeviceStatus status);
    void setOnDeviceEnabled(bool enabled);
    // The address field's edit: the text as typed.
    void setLocalModelAddressDraft(const QString &text);
    // Stores the address (trimmed), makes it the draft and asks the server there; one that cannot be
    // used (localModelAddressProblem) is refused.
    void setLocalModelAddress(const QString &address);
    void setLocalModel(const QString &model);
    // Asks the local model server anew; its answer becomes onDeviceStatus() and the model list.
    void checkOnDevice();
    void setStrings(SettingsStrings strings);

    // Clears the statuses and reads the stored keys; the drafts follow when they arrive.
    void reload();
    void revert();
    // Saves every changed provider and a changed server address; gives true when none failed (an
    // address that cannot be used fails). Does nothing (false) while busy.
    QCoro::Task<bool> save();
    bool hasUnsavedChanges() const;
    bool keysChanged() const;
    // The providers whose changed draft failed its last test; with `rejectedOnly`, those whose
    // provider refused the key itself.
    std::vector<Provider> failedDrafts(bool rejectedOnly) const;
    // Those providers' drafts go back to the stored keys.
    void revertDrafts(const std::vector<Provider> &providers);
    QString trimmedDraft(Provider provider) const;
    void refreshModels();

    // Starts the provider's test at once; the answer is stored only while this test is still the
    // provider's newest and its status still reads testing.
    QCoro::Task<> testKey(Provider provider);

signals:
    void draftsChanged();
    void statusChanged();
    void saveErrorChanged();
    void justSavedChanged();
    void availableModelsChanged();
    void onDeviceStatusChanged();
    void onDeviceEnabledChanged(bool enabled);
    void localModelsChanged();
    void stringsChanged();
    void busyChanged();

private:
    static QCoro::Task<> readStoredKeys(QPointer<ProvidersViewModel> self, std::uint64_t read,
                                        std::shared_ptr<KeyStoring> keys);
    void showStoredKeys(std::optional<APIKeys> loaded);
    static QCoro::Task<> readOnDevice(QPointer<ProvidersViewModel> self, std::uint64_t check,
                                      std::shared_ptr<OnDeviceAvailability> onDevice);
    void cleanDrafts();
    void setReading(bool reading);
    void setSaving(bool saving);
    static QCoro::Task<> finishTest(QPointer<ProvidersViewModel> self, KeyTestStatuses::Ticket ticket, QString key,
                                    KeyTestContext context);
    void assignDrafts(APIKeys drafts);
    void resetStatuses(const APIKeys &previous);
    void setSaveError(std::optional<QString> error);
    void setJustSaved(bool saved);

    APIKeys drafts_;
    QString addressDraft_;
    bool savedAddressOnly_ = false;
    KeyTestStatuses statuses_;
    std::optional<QString> saveError_;
    bool justSaved_ = false;
    std::vector<ModelInfo> availableModels_;
    OnDeviceStatus onDeviceStatus_;
    SettingsStrings strings_;
    std::shared_ptr<KeyStoring> keys_;
    std::shared_ptr<CorrectorMaking> correctors_;
    std::shared_ptr<OnDeviceAvailability> onDevice_;
    SettingsStore &settings_;
    std::function<void()> onKeysChanged_;
    APIKeys stored_;
    bool reading_ = false;
    bool keysRead_ = false; // the stored keys were read once: what they enable is known
    bool saving_ = false;
    bool reloadAfterSave_ = false;
    std::uint64_t readGeneration_ = 0; // a later reload() drops an earlier read's answer
    std::uint64_t onDeviceCheck_ = 0; // a later check drops an earlier one's answer
};

} // namespace ww
