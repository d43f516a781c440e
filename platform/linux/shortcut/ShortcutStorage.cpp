#include "platform/linux/shortcut/ShortcutStorage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <limits>
#include <utility>

namespace ww {

namespace {

Q_LOGGING_CATEGORY(shortcutLog, "wordwarden.shortcut")

std::optional<quint32> member(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > std::numeric_limits<quint32>::max() || number != static_cast<double>(static_cast<quint32>(number)))
        return std::nullopt;
    return static_cast<quint32>(number);
}

// Modifier flags ↔ the Carbon mask of the stored form.
constexpr std::pair<std::uint64_t, quint32> carbonBits[] = {
    {modifierFlag::command, 0x100}, {modifierFlag::shift, 0x200}, {modifierFlag::option, 0x800}, {modifierFlag::control, 0x1000}};

quint32 carbonModifiers(std::uint64_t flags)
{
    quint32 carbon = 0;
    for (const auto &[flag, bit] : carbonBits)
        carbon |= (flags & flag) ? bit : 0;
    return carbon;
}

std::uint64_t modifierFlags(quint32 carbon)
{
    std::uint64_t flags = 0;
    for (const auto &[flag, bit] : carbonBits)
        flags |= (carbon & bit) ? flag : 0;
    return flags;
}

} // namespace

QString shortcutSettingsKey(const QString &name)
{
    return QStringLiteral("globalShortcut.") + name;
}

QString encodeShortcut(const Shortcut &shortcut)
{
    return QStringLiteral(R"({"carbonKeyCode":%1,"carbonModifiers":%2})").arg(shortcut.keyCode).arg(carbonModifiers(shortcut.modifierFlags));
}

std::optional<Shortcut> decodeShortcut(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const std::optional<quint32> keyCode = member(document.object(), QStringLiteral("carbonKeyCode"));
    const std::optional<quint32> modifiers = member(document.object(), QStringLiteral("carbonModifiers"));
    if (!keyCode || !modifiers)
        return std::nullopt;
    return Shortcut{*keyCode, modifierFlags(*modifiers)};
}

std::optional<Shortcut> readShortcut(const QSettings &settings, const ShortcutName &name)
{
    const QVariant value = settings.value(shortcutSettingsKey(name.name));
    if (!value.isValid())
        return name.defaultShortcut;
    if (value.typeId() == QMetaType::Bool && !value.toBool())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString) {
        if (const std::optional<Shortcut> shortcut = decodeShortcut(value.toString()))
            return shortcut;
    }
    qCWarning(shortcutLog) << "the stored shortcut" << name.name << "is unreadable";
    return std::nullopt;
}

void writeShortcut(QSettings &settings, const ShortcutName &name, std::optional<Shortcut> shortcut)
{
    if (shortcut)
        settings.setValue(shortcutSettingsKey(name.name), encodeShortcut(*shortcut));
    else
        settings.setValue(shortcutSettingsKey(name.name), false);
    settings.sync();
}

} // namespace ww
