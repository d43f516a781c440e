#pragma once

#include "app/services/correction/CorrectorMaking.h"
#include "app/services/keys/KeyStoring.h"
#include "app/services/keys/KeyTestStatus.h"
#include "app/services/ondevice/OnDeviceAvailability.h"
#include "app/services/settings/SettingsStore.h"
#include "app/onboarding/DesktopSession.h"
#include "app/onboarding/SetupStrings.h"
#include "app/onboarding/SetupTicking.h"
#include "app/ports/AccessibilityTrusting.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ww {

// The state behind the first-run setup window: watches the accessibility trust once a second until
// it is granted, tests and saves an API key, and records when both are in place. Main thread only.
class SetupViewModel final : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        std::shared_ptr<AccessibilityTrusting> accessibility;
        std::shared_ptr<KeyStoring> keys;
        std::shared_ptr<CorrectorMaking> correctors;
        std::shared_ptr<SetupTicking> ticker;
        SetupDismissal *flag = nullptr;
        // The default model, which follows the keys once one is saved.
        MainSettings *settings = nullptr;
        std::shared_ptr<OnDeviceAvailability> onDevice;
        std::function<void()> onKeysChanged; // after a key was saved
        std::function<void()> onClose;       // hides the window
        // The display text of the stored correction shortcut; none when none is stored.
        std::function<std::optional<QString>()> currentShortcut = [] { return std::optional<QString>(); };
        DesktopSession session = {};
        // The switch of the model on this computer and its server's address; without them setup
        // offers no such model.
        OnDeviceSetting *onDeviceSwitch = nullptr;
        const LocalModelSetting *localModel = nullptr;
    };

    SetupViewModel(SetupStrings strings, Dependencies dependencies, QObject *parent = nullptr);
    ~SetupViewModel() override;

    bool accessibilityGranted() const { return accessibilityGranted_; }
    // A key is stored in the keyring.
    bool keyPresent() const { return keyPresent_; }
    // A stored key is known to work: it was there before this window, or one saved here passed its
    // test. Only such a key turns the step green.
    bool keyWorks() const { return keyWorks_; }
    Provider provider() const { return provider_; }
    const QString &keyDraft() const { return keyDraft_; }
    const std::optional<KeyTestStatus> &keyStatus() const { return keyStatus_; }
    const std::optional<QString> &saveError() const { return saveError_; }
    const SetupStrings &strings() const { return strings_; }
    bool isPolling() const { return isPolling_; }
    // Switched on, here or elsewhere: the model on this computer stands in for a key.
    bool localModelOn() const { return dependencies_.onDeviceSwitch && dependencies_.onDeviceSwitch->onDeviceEnabled(); }
    // Why the model on this computer could not be switched on, after the last try.
    const std::optional<OnDeviceUnavailableReason> &localModelProblem() const { return localModelProblem_; }
    // Its server's address as stored now; empty when setup offers no such model.
    QString localModelAddress() const;
    // The address is not on this computer: the text would leave it.
    bool localModelAway() const;
    bool offersLocalModel() const { return dependencies_.onDeviceSwitch && dependencies_.localModel; }
    // The key step: a key known to work, no key needed while the model on this computer is on,
    // or still to do.
    enum class KeyStep { toDo, optional, done };
    KeyStep keyStep() const;
    // The key step's line and the window's intro as they hold now.
    QString keyDetail() const;
    QString intro() const;
    // Both steps done: the footer reads "done" instead of "skip".
    bool isComplete() const { return accessibilityGranted_ && (keyWorks_ || localModelOn()); }
    // The last step: how a correction is made in this session, with the shortcut as stored now.
    QString tryDetail() const;

    // A different provider or draft clears the test status (not a save error).
    void setProvider(Provider provider);
    void setKeyDraft(const QString &draft);
    void setStrings(SetupStrings strings);

    // Right after the window is built: the trust now, the key presence as given or once the key
    // store answers (read only when not given), then polling while not trusted.
    void refresh(std::optional<bool> keyPresent);
    void checkCompletion();
    void pollAccessibility();
    void stopPolling();

    QCoro::Task<void> testKey();
    // Saves the typed key; one that has not passed its test is tested once stored.
    QCoro::Task<void> saveKey();
    // Saves the typed key as it is; true once it is stored. Suspends while the key store answers;
    // a second save meanwhile does nothing (false).
    QCoro::Task<bool> storeDraft();
    // Return in the key field: tests a typed key and saves it once the test passed; a blank draft
    // does nothing.
    QCoro::Task<void> submitKeyDraft();

    // What leaving the window does with a typed key: nothing to keep, keep it (it passed its test),
    // or ask the user.
    enum class DraftOnLeave { nothing, save, ask };
    DraftOnLeave draftOnLeave() const;
    // The footer button: setup is dismissed for good and the window hides.
    void finish();
    // Asks the local model server; when it serves a model, switches the model on and makes it the
    // default model, else says why not.
    QCoro::Task<void> useLocalModel();
    // The switch or the address changed elsewhere (in the settings): the window follows, and a
    // problem shown is asked anew at the address now in use.
    QCoro::Task<void> followLocalModelSetting();

signals:
    void accessibilityGrantedChanged(bool granted);
    void keyPresentChanged(bool present);
    void keyWorksChanged(bool works);
    void providerChanged(ww::Provider provider);
    void keyDraftChanged(const QString &draft);
    void keyStatusChanged();
    void saveErrorChanged();
    void stringsChanged();
    void localModelChanged();

private:
    static QCoro::Task<> readKeyPresence(QPointer<SetupViewModel> self, std::uint64_t read,
                                         std::shared_ptr<KeyStoring> keys);
    void setAccessibilityGranted(bool granted);
    void setKeyPresent(bool present);
    void setKeyWorks(bool works);
    void setKeyStatus(std::optional<KeyTestStatus> status);
    void setSaveError(std::optional<QString> error);

    bool accessibilityGranted_ = false;
    bool keyPresent_ = false;
    std::optional<OnDeviceUnavailableReason> localModelProblem_;
    bool keyWorks_ = false;
    Provider provider_ = Provider::openai;
    QString keyDraft_;
    std::optional<KeyTestStatus> keyStatus_;
    std::optional<QString> saveError_;
    SetupStrings strings_;
    Dependencies dependencies_;
    bool isPolling_ = false;
    bool isSaving_ = false;
    std::uint64_t keyPresenceRead_ = 0; // a save drops an earlier read's answer
};

} // namespace ww
