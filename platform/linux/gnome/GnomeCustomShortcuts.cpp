// GIO first: its headers use the word Qt defines as a keyword.
#include <gio/gio.h>

#include "platform/linux/gnome/GnomeCustomShortcuts.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <array>
#include <memory>
#include <set>

namespace ww::GnomeCustomShortcuts {

namespace {

constexpr char listSchema[] = "org.gnome.settings-daemon.plugins.media-keys";
// Relocatable, unlike the list's schema: it has no path of its own, so each entry's settings are
// opened with one.
constexpr char entrySchema[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr char listKey[] = "custom-keybindings";
// GSettings paths must begin and end with a slash, so freePath ends its names with one too.
const QString entryFolder = QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");

// Drops the one reference that creating a GSettings object hands to the caller.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Settings = std::unique_ptr<GSettings, Unref>;

// g_settings_new ends the process when its schema is missing, so this lookup has to come before
// opening any settings. The default source is borrowed, while the schema found is a reference to
// give back.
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

// Gives one Entry for each path, in the list's order. A path whose keys were never written reads
// as the schema's defaults.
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
    // Gaps are filled first: with custom0 and custom2 in use the result is custom1. The loop ends
    // because the list is finite.
    const QSet<QString> taken(used.begin(), used.end());
    for (int number = 0;; ++number) {
        const QString path = entryFolder + QStringLiteral("custom%1/").arg(number);
        if (!taken.contains(path))
            return path;
    }
}

// The words of a command as GNOME splits it; nothing for one it cannot split.
std::optional<QStringList> commandWords(const QString &command)
{
    gchar **words = nullptr;
    // A failed parse, such as an unclosed quote or an empty command, leaves words unset, so there
    // is nothing to free.
    if (!g_shell_parse_argv(command.toUtf8().constData(), nullptr, &words, nullptr))
        return std::nullopt;
    QStringList result;
    for (gchar **word = words; *word; ++word)
        result << QString::fromUtf8(*word);
    g_strfreev(words);
    return result;
}

bool sameCommand(const QString &first, const QString &second)
{
    if (first == second)
        return true;
    // Compares by words, so that quoting and spacing do not matter: prog --go and 'prog'  "--go"
    // are the same. A command that cannot be split equals only its identical text.
    const std::optional<QStringList> firstWords = commandWords(first);
    return firstWords && firstWords == commandWords(second);
}

constexpr std::array<const char *, 3> entryKeys{"name", "command", "binding"};

// An administrator can lock single keys, so the list and each of the new entry's three keys are
// asked about.
bool writable(GSettings *list, GSettings *added)
{
    if (!g_settings_is_writable(list, listKey))
        return false;
    for (const char *key : entryKeys) {
        if (!g_settings_is_writable(added, key))
            return false;
    }
    return true;
}

bool setList(GSettings *list, const QStringList &paths)
{
    // Owns the UTF-8 text that the pointers below refer to, so it has to live until the set call
    // returns. That call takes an array ended by a null pointer.
    QList<QByteArray> bytes;
    for (const QString &path : paths)
        bytes << path.toUtf8();
    std::vector<const gchar *> pointers;
    for (const QByteArray &item : bytes)
        pointers.push_back(item.constData());
    pointers.push_back(nullptr);
    return g_settings_set_strv(list, listKey, pointers.data());
}

// Takes the entry's keys back to their defaults, as if it had never been written.
void resetEntry(GSettings *added)
{
    for (const char *key : entryKeys)
        g_settings_reset(added, key);
    // Waits until the resets have been handed to the backend, as they are otherwise written later.
    g_settings_sync();
}

// An accelerator's modifiers, spelled one way, and its key.
std::pair<std::set<QString>, QString> acceleratorParts(const QString &accelerator)
{
    // Peels modifiers off the front one at a time: "<Primary><Shift>F5" gives {control, shift} and
    // "f5", the same as "<shift><Ctrl>f5". The set drops order and repeats, and a modifier that
    // does not stand at the start ends the loop and stays in the key.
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
    // An accelerator without a key matches nothing, so entries with no binding do not count as a
    // clash with each other.
    return !firstKey.isEmpty() && firstKey == secondKey && firstModifiers == secondModifiers;
}

} // namespace

bool available()
{
    // Both are needed, as the functions below open the list with one and its entries with the
    // other.
    return schemaInstalled(listSchema) && schemaInstalled(entrySchema);
}

// Quotes an argument so that commandWords reads it back as one word: it's becomes 'it'\''s'.
QString quotedArgument(const QString &argument)
{
    gchar *quoted = g_shell_quote(argument.toUtf8().constData());
    const QString result = QString::fromUtf8(quoted);
    g_free(quoted);
    return result;
}

// The first entry in list order that runs the command decides. An empty string means such an entry
// exists but has no key; nothing means there is no entry, or no GNOME schemas to ask.
std::optional<QString> bindingOf(const QString &command)
{
    if (!available())
        return std::nullopt;
    const Settings list(g_settings_new(listSchema));
    for (const Entry &existing : readEntries(entries(list.get()))) {
        if (sameCommand(existing.command, command))
            return existing.binding;
    }
    return std::nullopt;
}

// Looks for a clash first, then writes the entry, then reads it back, undoing it if it did not
// hold. Nothing is written before the clash and permission checks pass. For a command already
// listed, the outcome carries the key it has now, not the one asked for.
CustomShortcutOutcome add(const QString &name, const QString &command, const QString &binding)
{
    if (!available())
        return {CustomShortcutOutcome::Kind::unavailable, {}, {}};
    const Settings list(g_settings_new(listSchema));
    const QStringList paths = entries(list.get());
    // The first entry that matches by command or by key ends the search, and within one entry the
    // command is tested first.
    for (const Entry &existing : readEntries(paths)) {
        if (sameCommand(existing.command, command))
            return {CustomShortcutOutcome::Kind::alreadyAdded, existing.binding, {}};
        if (sameAccelerator(existing.binding, binding))
            return {CustomShortcutOutcome::Kind::keyTaken, existing.binding, existing.name};
    }
    const QString path = freePath(paths);
    const Settings added = entry(path);
    const CustomShortcutOutcome refused{CustomShortcutOutcome::Kind::refused, binding, {}};
    // Asked before the first write, so that a locked key leaves nothing to undo.
    if (!writable(list.get(), added.get()))
        return refused;
    // The entry before the list, so GNOME never lists a path without its keys.
    const bool written = g_settings_set_string(added.get(), "name", name.toUtf8().constData())
                         && g_settings_set_string(added.get(), "command", command.toUtf8().constData())
                         && g_settings_set_string(added.get(), "binding", binding.toUtf8().constData())
                         && setList(list.get(), paths + QStringList{path});
    // The dconf backend writes asynchronously: a write its service refuses is undone by the time
    // the sync returns, so what reads back is what GNOME will see.
    g_settings_sync();
    // The return values alone do not prove the write, so the list and the command are read again
    // after the sync.
    if (!written || !entries(list.get()).contains(path) || text(added.get(), "command") != command) {
        // Undone in the reverse order of writing: the path leaves the list before its keys are
        // reset, so the list does not name an emptied entry. The reset also clears keys written
        // before a later one failed, since the chain above stops at the first failure.
        if (entries(list.get()).contains(path))
            setList(list.get(), paths);
        resetEntry(added.get());
        return refused;
    }
    return {CustomShortcutOutcome::Kind::added, binding, {}};
}

} // namespace ww::GnomeCustomShortcuts
