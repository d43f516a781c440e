// GIO first: its headers use the word Qt defines as a keyword.
#include <gio/gio.h>

#include "platform/linux/gnome/GnomeCustomShortcuts.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <memory>
#include <set>

namespace ww::GnomeCustomShortcuts {

namespace {

constexpr char listSchema[] = "org.gnome.settings-daemon.plugins.media-keys";
constexpr char entrySchema[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr char listKey[] = "custom-keybindings";
const QString entryFolder = QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Settings = std::unique_ptr<GSettings, Unref>;

bool schemaInstalled(const char *id)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    GSettingsSchema *schema = source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
    if (!schema)
        return false;
    g_settings_schema_unref(schema);
    return true;
}

QString text(GSettings *settings, const char *key)
{
    gchar *value = g_settings_get_string(settings, key);
    const QString result = QString::fromUtf8(value);
    g_free(value);
    return result;
}

QStringList entries(GSettings *list)
{
    gchar **paths = g_settings_get_strv(list, listKey);
    QStringList result;
    for (gchar **path = paths; path && *path; ++path)
        result << QString::fromUtf8(*path);
    g_strfreev(paths);
    return result;
}

Settings entry(const QString &path)
{
    return Settings(g_settings_new_with_path(entrySchema, path.toUtf8().constData()));
}

struct Entry {
    QString name;
    QString command;
    QString binding;
};

QList<Entry> readEntries(const QStringList &paths)
{
    QList<Entry> result;
    for (const QString &path : paths) {
        const Settings settings = entry(path);
        result.append({text(settings.get(), "name"), text(settings.get(), "command"), text(settings.get(), "binding")});
    }
    return result;
}

// The first customN path that no entry uses, as GNOME's own settings name them.
QString freePath(const QStringList &used)
{
    const QSet<QString> taken(used.begin(), used.end());
    for (int number = 0;; ++number) {
        const QString path = entryFolder + QStringLiteral("custom%1/").arg(number);
        if (!taken.contains(path))
            return path;
    }
}

// An accelerator's modifiers, spelled one way, and its key.
std::pair<std::set<QString>, QString> acceleratorParts(const QString &accelerator)
{
    static const QRegularExpression modifier(QStringLiteral("<([^>]*)>"));
    std::set<QString> names;
    QString rest = accelerator.trimmed();
    for (QRegularExpressionMatch match = modifier.match(rest); match.hasMatch() && match.capturedStart() == 0;
         match = modifier.match(rest)) {
        QString name = match.captured(1).toLower();
        if (name == u"ctrl" || name == u"primary" || name == u"ctl")
            name = QStringLiteral("control");
        else if (name == u"mod1")
            name = QStringLiteral("alt");
        else if (name == u"mod4")
            name = QStringLiteral("super");
        names.insert(name);
        rest = rest.mid(match.capturedLength());
    }
    return {names, rest.toLower()};
}

// Whether two GTK accelerators name the same keys, whatever their modifiers' order and spelling.
bool sameAccelerator(const QString &first, const QString &second)
{
    const auto [firstModifiers, firstKey] = acceleratorParts(first);
    const auto [secondModifiers, secondKey] = acceleratorParts(second);
    return !firstKey.isEmpty() && firstKey == secondKey && firstModifiers == secondModifiers;
}

} // namespace

bool available()
{
    return schemaInstalled(listSchema) && schemaInstalled(entrySchema);
}

std::optional<QString> bindingOf(const QString &command)
{
    if (!available())
        return std::nullopt;
    const Settings list(g_settings_new(listSchema));
    for (const Entry &existing : readEntries(entries(list.get()))) {
        if (existing.command == command)
            return existing.binding;
    }
    return std::nullopt;
}

CustomShortcutOutcome add(const QString &name, const QString &command, const QString &binding)
{
    if (!available())
        return {CustomShortcutOutcome::Kind::unavailable, {}, {}};
    const Settings list(g_settings_new(listSchema));
    const QStringList paths = entries(list.get());
    for (const Entry &existing : readEntries(paths)) {
        if (existing.command == command)
            return {CustomShortcutOutcome::Kind::alreadyAdded, existing.binding, {}};
        if (sameAccelerator(existing.binding, binding))
            return {CustomShortcutOutcome::Kind::keyTaken, existing.binding, existing.name};
    }
    const QString path = freePath(paths);
    const Settings added = entry(path);
    g_settings_set_string(added.get(), "name", name.toUtf8().constData());
    g_settings_set_string(added.get(), "command", command.toUtf8().constData());
    g_settings_set_string(added.get(), "binding", binding.toUtf8().constData());
    // The entry before the list, so GNOME never lists a path without its keys.
    QList<QByteArray> bytes;
    for (const QString &existing : paths + QStringList{path})
        bytes << existing.toUtf8();
    std::vector<const gchar *> pointers;
    for (const QByteArray &item : bytes)
        pointers.push_back(item.constData());
    pointers.push_back(nullptr);
    g_settings_set_strv(list.get(), listKey, pointers.data());
    // The dconf backend writes asynchronously.
    g_settings_sync();
    return {CustomShortcutOutcome::Kind::added, binding, {}};
}

} // namespace ww::GnomeCustomShortcuts
