#include "app/services/settings/SettingsStore.h"

#include "app/services/settings/JsonSettingsFormat.h"
#include "app/services/settings/LocalModelAddress.h"
#include "core/correction/Models.h"
#include "core/storage/PrivateFolders.h"
#include "core/storage/Storage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace ww {

namespace {

Q_LOGGING_CATEGORY(settingsLog, "wordwarden.settings")

namespace key {
const QString model = QStringLiteral("model");
const QString style = QStringLiteral("style");
const QString autoPaste = QStringLiteral("autoPaste");
const QString keepCorrectionOnClipboard = QStringLiteral("keepCorrectionOnClipboard");
const QString soundEnabled = QStringLiteral("soundEnabled");
const QString soundVolume = QStringLiteral("soundVolume");
const QString indicatorStyle = QStringLiteral("indicatorStyle");
const QString appLanguage = QStringLiteral("appLanguage");
const QString customRules = QStringLiteral("customRules");
const QString launchAtLogin = QStringLiteral("launchAtLogin");
const QString setupDismissed = QStringLiteral("setupDismissed");
const QString setupCompleted = QStringLiteral("setupCompleted");
const QString onDeviceEnabled = QStringLiteral("onDeviceEnabled");
const QString localModelAddress = QStringLiteral("localModelAddress");
const QString localModel = QStringLiteral("localModel");
} // namespace key

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Only a stored text counts.
std::optional<QString> readText(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Only a stored Boolean counts; anything else gives the fallback.
bool readStrictBool(const QSettings &settings, const QString &key, bool fallback)
{
    const QVariant value = settings.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

// The forgiving Boolean read: a Boolean as it is, a non-zero number, or a text saying "true", "yes"
// or a non-zero number; everything else, absence included, reads false.
bool readLenientBool(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text.compare(u"yes", Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && number != 0;
    }
    return false;
}

QVariant storedForm(bool value) { return value; }
QVariant storedForm(double value) { return value; }
QVariant storedForm(const QString &value) { return value; }
QVariant storedForm(WritingStyle value) { return rawValue(value); }
QVariant storedForm(IndicatorStyle value) { return rawValue(value); }

} // namespace

QString SettingsStore::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Wordwarden/org.wordwarden.Wordwarden.json");
}

SettingsStore::SettingsStore(const QString &filePath, QObject *parent)
    : QObject(parent), unreadableFile_(setAsideUnreadableSettings(filePath))
{
    if (unreadableFile_ && !unreadableFile_->movedAside) {
        // QSettings would block on a FIFO and write over a damaged file: this session's settings live
        // in a private folder of their own instead, and end with it.
        sessionFolder_ = std::make_unique<QTemporaryDir>();
        defaults_ = std::make_unique<QSettings>(sessionFolder_->filePath(QStringLiteral("settings.json")), jsonSettingsFormat());
    } else {
        defaults_ = std::make_unique<QSettings>(filePath, jsonSettingsFormat());
    }
    // Nothing beside the settings file is removed: QSettings writes it through QSaveFile, whose new
    // file is unnamed where the file system allows, and else named as a person may name a copy.
    // QSettings would make a missing folder with the umask's mode on its first write.
    try {
        makePrivateFolders(QFileInfo(filePath).absolutePath());
    } catch (const StorageError &) {
        // The first write then fails, and QSettings reports it.
    }
    const QSettings &d = *defaults_;
    model_ = readText(d, key::model).value_or(Models::defaultModelId.toString());
    style_ = fromRaw<WritingStyle>(readText(d, key::style).value_or(QString())).value_or(WritingStyle::grammar);
    autoPaste_ = readStrictBool(d, key::autoPaste, true);
    keepCorrectionOnClipboard_ = readStrictBool(d, key::keepCorrectionOnClipboard, true);
    soundEnabled_ = readStrictBool(d, key::soundEnabled, true);
    const QVariant volume = d.value(key::soundVolume);
    soundVolume_ = isNumber(volume) ? volume.toDouble() : 0.4;
    indicatorStyle_ = fromRaw<IndicatorStyle>(readText(d, key::indicatorStyle).value_or(QString())).value_or(IndicatorStyle::pill);
    appLanguage_ = readText(d, key::appLanguage).value_or(QStringLiteral("system"));
    customRules_ = readText(d, key::customRules).value_or(QString());
    launchAtLogin_ = readLenientBool(d, key::launchAtLogin);
    setupDismissed_ = readLenientBool(d, key::setupDismissed);
    setupCompleted_ = readLenientBool(d, key::setupCompleted);
    onDeviceEnabled_ = readLenientBool(d, key::onDeviceEnabled);
    localModelAddress_ = readText(d, key::localModelAddress).value_or(defaultLocalModelAddress.toString());
    localModel_ = readText(d, key::localModel).value_or(QString());

    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &SettingsStore::writePendingChanges);
    // The store may outlive the event loop: what it could not write is tried once more before the end.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            if (!pending_.isEmpty())
                writePendingChanges();
        });
}

SettingsStore::~SettingsStore()
{
    if (!pending_.isEmpty() && !writePendingChanges())
        qCWarning(settingsLog) << "the settings file could not be written; changes of this session are lost";
}

// Stores the value, writes it under its key at once, with every change still pending, and then
// announces it. A value that would make the file too large for the next start is not put in the file
// at all, nor left pending: it holds for this session only.
template <typename T, typename Signal>
void SettingsStore::assign(T &field, const T &value, const QString &key, Signal changed)
{
    field = value;
    const std::optional<QVariant> before = defaults_->contains(key) ? std::optional(defaults_->value(key)) : std::nullopt;
    defaults_->setValue(key, storedForm(field));
    if (fitsJsonSettingsFile(*defaults_)) {
        refused_.remove(key);
        pending_.insert(key);
        writePendingChanges();
    } else {
        qCWarning(settingsLog) << "the setting" << key << "would make the settings file too large; it holds until the program ends";
        if (before)
            defaults_->setValue(key, *before);
        else
            defaults_->remove(key);
        refused_.insert(key);
        announceUnsavedChanges();
    }
    emit(this->*changed)(field);
}

bool SettingsStore::writePendingChanges()
{
    // A folder made since the store began would otherwise get the umask's mode from QSettings.
    try {
        makePrivateFolders(QFileInfo(defaults_->fileName()).absolutePath());
    } catch (const StorageError &) {
    }
    // A QSettings keeps its first error for good, so each write is judged by one of its own; it
    // shares the file's pending changes with defaults_, those of the program's other keys too.
    QSettings write(defaults_->fileName(), jsonSettingsFormat());
    write.sync();
    if (write.status() == QSettings::NoError) {
        if (writeFailureLogged_)
            qCInfo(settingsLog) << "the settings file is written again";
        writeFailureLogged_ = false;
        pending_.clear();
        retry_.stop();
        retryDelay_ = firstRetry;
    } else {
        if (!writeFailureLogged_)
            qCWarning(settingsLog) << "the settings file could not be written; its changes wait for the next write";
        writeFailureLogged_ = true;
        scheduleRetry();
    }
    announceUnsavedChanges();
    return pending_.isEmpty();
}

void SettingsStore::announceUnsavedChanges()
{
    const std::pair<bool, bool> now{hasPendingChanges(), hasRefusedChanges()};
    if (std::exchange(announced_, now) != now)
        emit unsavedChangesChanged();
}

void SettingsStore::scheduleRetry()
{
    if (pending_.isEmpty() || retry_.isActive())
        return;
    retry_.start(retryDelay_);
    retryDelay_ = std::min(retryDelay_ * 2, longestRetry);
}

void SettingsStore::setModel(const QString &model)
{
    assign(model_, model, key::model, &SettingsStore::modelChanged);
}

void SettingsStore::setStyle(WritingStyle style)
{
    assign(style_, style, key::style, &SettingsStore::styleChanged);
}

void SettingsStore::setAutoPaste(bool autoPaste)
{
    assign(autoPaste_, autoPaste, key::autoPaste, &SettingsStore::autoPasteChanged);
}

void SettingsStore::setKeepCorrectionOnClipboard(bool keep)
{
    assign(keepCorrectionOnClipboard_, keep, key::keepCorrectionOnClipboard, &SettingsStore::keepCorrectionOnClipboardChanged);
}

void SettingsStore::setSoundEnabled(bool enabled)
{
    assign(soundEnabled_, enabled, key::soundEnabled, &SettingsStore::soundEnabledChanged);
}

void SettingsStore::setSoundVolume(double volume)
{
    assign(soundVolume_, volume, key::soundVolume, &SettingsStore::soundVolumeChanged);
}

void SettingsStore::setSoundVolumePercent(double percent)
{
    // Clamped before dividing; not a number counts as 0, which std::clamp would pass through.
    setSoundVolume(std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0) / 100);
}

void SettingsStore::setIndicatorStyle(IndicatorStyle style)
{
    assign(indicatorStyle_, style, key::indicatorStyle, &SettingsStore::indicatorStyleChanged);
}

void SettingsStore::setAppLanguage(const QString &language)
{
    assign(appLanguage_, language, key::appLanguage, &SettingsStore::appLanguageChanged);
}

void SettingsStore::setCustomRules(const QString &customRules)
{
    assign(customRules_, customRules, key::customRules, &SettingsStore::customRulesChanged);
}

void SettingsStore::setLaunchAtLogin(bool enabled)
{
    assign(launchAtLogin_, enabled, key::launchAtLogin, &SettingsStore::launchAtLoginChanged);
}

void SettingsStore::setSetupDismissed(bool dismissed)
{
    assign(setupDismissed_, dismissed, key::setupDismissed, &SettingsStore::setupDismissedChanged);
}

void SettingsStore::setSetupCompleted(bool completed)
{
    assign(setupCompleted_, completed, key::setupCompleted, &SettingsStore::setupCompletedChanged);
}

void SettingsStore::setOnDeviceEnabled(bool enabled)
{
    assign(onDeviceEnabled_, enabled, key::onDeviceEnabled, &SettingsStore::onDeviceEnabledChanged);
}

void SettingsStore::setLocalModelAddress(const QString &address)
{
    assign(localModelAddress_, address, key::localModelAddress, &SettingsStore::localModelAddressChanged);
}

void SettingsStore::setLocalModel(const QString &model)
{
    assign(localModel_, model, key::localModel, &SettingsStore::localModelChanged);
}

} // namespace ww
