#pragma once

#include "app/services/settings/UnreadableSettingsFile.h"
#include "core/correction/Enumerations.h"

#include <QObject>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QTimer>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

class QTemporaryDir;

namespace ww {

// The look of the floating indicator.
enum class IndicatorStyle { pill, card };

template <>
struct RawValues<IndicatorStyle> {
    static constexpr std::array<std::u16string_view, 2> values{u"pill", u"card"};
};

// What the correction flow and the editor window read.
class CorrectionSettings {
public:
    virtual ~CorrectionSettings() = default;
    virtual QString model() const = 0;
    virtual WritingStyle style() const = 0;
    virtual QString customRules() const = 0;
    virtual bool autoPaste() const = 0;
    virtual bool keepCorrectionOnClipboard() const = 0;
    virtual IndicatorStyle indicatorStyle() const = 0;
    virtual bool onDeviceEnabled() const = 0;
};

// The editor window also writes the chosen model, style and rules back.
class MainSettings : public CorrectionSettings {
public:
    virtual void setModel(const QString &model) = 0;
    virtual void setStyle(WritingStyle style) = 0;
    virtual void setCustomRules(const QString &customRules) = 0;
};

class OnDeviceSetting {
public:
    virtual ~OnDeviceSetting() = default;
    virtual bool onDeviceEnabled() const = 0;
    virtual void setOnDeviceEnabled(bool enabled) = 0;
};

// Where the model on this computer is served, and which of the server's models corrects.
class LocalModelSetting {
public:
    virtual ~LocalModelSetting() = default;
    // The server's OpenAI API base address, such as "http://127.0.0.1:11434/v1".
    virtual QString localModelAddress() const = 0;
    // Empty: the first model the server lists.
    virtual QString localModel() const = 0;
};

class SetupDismissal {
public:
    virtual ~SetupDismissal() = default;
    virtual bool setupDismissed() const = 0;
    virtual void setSetupDismissed(bool dismissed) = 0;
    virtual bool setupCompleted() const = 0;
    virtual void setSetupCompleted(bool completed) = 0;
};

class LaunchAtLoginSettings {
public:
    virtual ~LaunchAtLoginSettings() = default;
    virtual bool launchAtLogin() const = 0;
    virtual void setLaunchAtLogin(bool enabled) = 0;
};

// The user's persisted preferences. Lives on the main thread. Every assignment writes its key to
// the settings file at once (also when the value is unchanged) and then announces the new value.
// A change the file cannot take now (a read-only folder, a full disk) stays pending and is written
// with the next assignment, by a retry that waits longer each time, or as the store ends; a value
// the file could never hold (the next start would refuse the file as too large) is not kept there
// and holds for this session only. The file is read once, at construction; a file that cannot be
// read is moved aside first, and the store starts from the defaults.
class SettingsStore final : public QObject,
                            public MainSettings,
                            public OnDeviceSetting,
                            public LocalModelSetting,
                            public SetupDismissal,
                            public LaunchAtLoginSettings {
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(ww::WritingStyle style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(bool autoPaste READ autoPaste WRITE setAutoPaste NOTIFY autoPasteChanged)
    Q_PROPERTY(bool keepCorrectionOnClipboard READ keepCorrectionOnClipboard WRITE setKeepCorrectionOnClipboard NOTIFY
                   keepCorrectionOnClipboardChanged)
    Q_PROPERTY(bool soundEnabled READ soundEnabled WRITE setSoundEnabled NOTIFY soundEnabledChanged)
    Q_PROPERTY(double soundVolume READ soundVolume WRITE setSoundVolume NOTIFY soundVolumeChanged)
    Q_PROPERTY(double soundVolumePercent READ soundVolumePercent WRITE setSoundVolumePercent NOTIFY soundVolumeChanged)
    Q_PROPERTY(ww::IndicatorStyle indicatorStyle READ indicatorStyle WRITE setIndicatorStyle NOTIFY indicatorStyleChanged)
    Q_PROPERTY(QString appLanguage READ appLanguage WRITE setAppLanguage NOTIFY appLanguageChanged)
    Q_PROPERTY(QString customRules READ customRules WRITE setCustomRules NOTIFY customRulesChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(bool setupDismissed READ setupDismissed WRITE setSetupDismissed NOTIFY setupDismissedChanged)
    Q_PROPERTY(bool setupCompleted READ setupCompleted WRITE setSetupCompleted NOTIFY setupCompletedChanged)
    Q_PROPERTY(bool onDeviceEnabled READ onDeviceEnabled WRITE setOnDeviceEnabled NOTIFY onDeviceEnabledChanged)
    Q_PROPERTY(QString localModelAddress READ localModelAddress WRITE setLocalModelAddress NOTIFY localModelAddressChanged)
    Q_PROPERTY(QString localModel READ localModel WRITE setLocalModel NOTIFY localModelChanged)

public:
    // The user's settings file: $XDG_CONFIG_HOME/Wordwarden/org.wordwarden.Wordwarden.json.
    static QString standardFilePath();

    // Reads the settings file at `filePath` and makes its missing folders (0700); the file itself (0600)
    // is created on the first assignment.
    explicit SettingsStore(const QString &filePath, QObject *parent = nullptr);
    ~SettingsStore() override;

    // The settings file that could not be read at construction, and where it is kept; none when it was
    // read or missing.
    const std::optional<UnreadableSettingsFile> &unreadableFile() const { return unreadableFile_; }

    // The settings file itself, for the few other keys of the program (the shortcut, update checks).
    QSettings &defaults() { return *defaults_; }

    // The first retry of a pending write waits this long, each next one twice as long as the last,
    // up to longestRetry.
    static constexpr std::chrono::milliseconds firstRetry{1000};
    static constexpr std::chrono::milliseconds longestRetry{60000};

    // Changes that are not in the file yet and are written as soon as it takes them.
    bool hasPendingChanges() const { return !pending_.isEmpty(); }
    // Changes the file could never hold: they hold until the program ends. A later assignment of
    // the same setting that the file takes clears its own.
    bool hasRefusedChanges() const { return !refused_.isEmpty(); }
    // Writes the pending changes now; true when none is left. Called as the store ends, too.
    bool writePendingChanges();

    QString model() const override { return model_; }
    WritingStyle style() const override { return style_; }
    bool autoPaste() const override { return autoPaste_; }
    bool keepCorrectionOnClipboard() const override { return keepCorrectionOnClipboard_; }
    bool soundEnabled() const { return soundEnabled_; }
    double soundVolume() const { return soundVolume_; }
    IndicatorStyle indicatorStyle() const override { return indicatorStyle_; }
    QString appLanguage() const { return appLanguage_; }
    QString customRules() const override { return customRules_; }
    bool launchAtLogin() const override { return launchAtLogin_; }
    bool setupDismissed() const override { return setupDismissed_; }
    bool setupCompleted() const override { return setupCompleted_; }
    bool onDeviceEnabled() const override { return onDeviceEnabled_; }
    QString localModelAddress() const override { return localModelAddress_; }
    QString localModel() const override { return localModel_; }

    // The volume in percent, for the 0…100 slider; writing clamps to 0…100.
    double soundVolumePercent() const { return soundVolume_ * 100; }

    void setModel(const QString &model) override;
    void setStyle(WritingStyle style) override;
    void setAutoPaste(bool autoPaste);
    void setKeepCorrectionOnClipboard(bool keep);
    void setSoundEnabled(bool enabled);
    void setSoundVolume(double volume); // not clamped: the sound service clamps when it plays
    void setSoundVolumePercent(double percent);
    void setIndicatorStyle(IndicatorStyle style);
    void setAppLanguage(const QString &language);
    void setCustomRules(const QString &customRules) override;
    void setLaunchAtLogin(bool enabled) override;
    void setSetupDismissed(bool dismissed) override;
    void setSetupCompleted(bool completed) override;
    void setOnDeviceEnabled(bool enabled) override;
    void setLocalModelAddress(const QString &address);
    void setLocalModel(const QString &model);

signals:
    void modelChanged(const QString &model);
    void styleChanged(ww::WritingStyle style);
    void autoPasteChanged(bool autoPaste);
    void keepCorrectionOnClipboardChanged(bool keep);
    void soundEnabledChanged(bool enabled);
    void soundVolumeChanged(double volume);
    void indicatorStyleChanged(ww::IndicatorStyle style);
    void appLanguageChanged(const QString &language);
    void customRulesChanged(const QString &customRules);
    void launchAtLoginChanged(bool enabled);
    void setupDismissedChanged(bool dismissed);
    void setupCompletedChanged(bool completed);
    void onDeviceEnabledChanged(bool enabled);
    void localModelAddressChanged(const QString &address);
    void localModelChanged(const QString &model);
    // hasPendingChanges() or hasRefusedChanges() changed.
    void unsavedChangesChanged();

private:
    template <typename T, typename Signal>
    void assign(T &field, const T &value, const QString &key, Signal changed);

    std::optional<UnreadableSettingsFile> unreadableFile_;
    std::unique_ptr<QTemporaryDir> sessionFolder_;
    std::unique_ptr<QSettings> defaults_;
    void scheduleRetry();
    void announceUnsavedChanges();

    bool writeFailureLogged_ = false;
    QSet<QString> pending_; // in defaults_ but not in the file yet
    QSet<QString> refused_;
    std::pair<bool, bool> announced_{false, false}; // pending, refused
    QTimer retry_;
    std::chrono::milliseconds retryDelay_ = firstRetry;
    QString model_;
    WritingStyle style_;
    bool autoPaste_;
    bool keepCorrectionOnClipboard_;
    bool soundEnabled_;
    double soundVolume_;
    IndicatorStyle indicatorStyle_;
    QString appLanguage_;
    QString customRules_;
    bool launchAtLogin_;
    bool setupDismissed_;
    bool setupCompleted_;
    bool onDeviceEnabled_;
    QString localModelAddress_;
    QString localModel_;
};

} // namespace ww
