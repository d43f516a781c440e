// The program's custom shortcut in GNOME's keyboard settings, through GSettings against the test
// desktop's real dconf (its service started on the session bus, its database in the desktop's own
// home), read back with the gsettings command as GNOME's settings would read it.
// GLib first: its headers use the word Qt defines as a keyword.
#include <glib.h>

#include "platform/linux/gnome/GnomeCustomShortcuts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ww;
using Kind = CustomShortcutOutcome::Kind;

namespace {

const QString listSchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
// A relocatable schema: it has no path of its own, so each use must append one after a colon.
const QString entrySchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");
// Ends in a slash, as an entry's path is this folder, the entry's name and a closing slash, which
// GSettings requires of a path.
const QString folder = QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");
const QString command = QStringLiteral("/usr/bin/wordwarden --correct-selection");

// Runs the tool in a process of its own, so what it prints comes from the stored settings and not
// from anything this process holds. The answer is GVariant text without its final newline: a
// string keeps its single quotes, which is why the expectations below carry them. A failed run
// marks the test as failed but does not stop it.
QString gsettings(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << arguments.join(u' ').toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Reads one key of the entry `custom0`, `custom1` and so on. An entry whose key was never set
// still answers, with the schema's default.
QString entryKey(const QString &entry, const QString &key)
{
    return gsettings({QStringLiteral("get"), entrySchema + u':' + folder + entry + u'/', key});
}

// Another custom shortcut, set as GNOME's settings would set it.
void addOther(const QString &entry, const QString &name, const QString &otherCommand, const QString &binding)
{
    const QString path = entrySchema + u':' + folder + entry + u'/';
    gsettings({QStringLiteral("set"), path, QStringLiteral("name"), name});
    gsettings({QStringLiteral("set"), path, QStringLiteral("command"), otherCommand});
    gsettings({QStringLiteral("set"), path, QStringLiteral("binding"), binding});
    // The tool replaces the whole list at once, so the paths already there are read first and
    // written back with the new one.
    QString list = gsettings({QStringLiteral("get"), listSchema, QStringLiteral("custom-keybindings")});
    // An empty list prints as `@as []`, without a quote, and is replaced by a list of one.
    // Otherwise the closing bracket is cut off and the new path appended: `['…/custom0/']` becomes
    // `['…/custom0/', '…/custom1/']`.
    list = list.contains(u'\'') ? list.chopped(1) + QStringLiteral(", '%1%2/']").arg(folder, entry)
                                : QStringLiteral("['%1%2/']").arg(folder, entry);
    gsettings({QStringLiteral("set"), listSchema, QStringLiteral("custom-keybindings"), list});
}

QString list()
{
    return gsettings({QStringLiteral("get"), listSchema, QStringLiteral("custom-keybindings")});
}

class GnomeCustomShortcutsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GnomeCustomShortcuts::available()) << "the media-keys schemas are installed by scripts/setup";
        // Puts the list back to its default, so that each test starts without the entries an
        // earlier one listed.
        gsettings({QStringLiteral("reset-recursively"), listSchema});
    }
};

// `custom0` is occupied, so the new entry must land in `custom1` and be listed after it.
TEST_F(GnomeCustomShortcutsTest, AddsTheCommandOnItsKeyInTheFirstFreeEntry)
{
    addOther(QStringLiteral("custom0"), QStringLiteral("Terminal"), QStringLiteral("gnome-terminal"), QStringLiteral("<Super>t"));
    const CustomShortcutOutcome outcome =
        GnomeCustomShortcuts::add(QStringLiteral("Wordwarden: correct the selection"), command, QStringLiteral("<Control><Shift>bracketright"));
    EXPECT_EQ(outcome.kind, Kind::added);
    EXPECT_EQ(list(), QStringLiteral("['%1custom0/', '%1custom1/']").arg(folder)) << "the other entry stays";
    EXPECT_EQ(entryKey(QStringLiteral("custom1"), QStringLiteral("name")), "'Wordwarden: correct the selection'");
    EXPECT_EQ(entryKey(QStringLiteral("custom1"), QStringLiteral("command")), "'/usr/bin/wordwarden --correct-selection'");
    EXPECT_EQ(entryKey(QStringLiteral("custom1"), QStringLiteral("binding")), "'<Control><Shift>bracketright'");
    EXPECT_EQ(entryKey(QStringLiteral("custom0"), QStringLiteral("binding")), "'<Super>t'");
    // Returned as a plain string, without the quotes the tool prints.
    EXPECT_EQ(GnomeCustomShortcuts::bindingOf(command), "<Control><Shift>bracketright");
}

TEST_F(GnomeCustomShortcutsTest, NeverReplacesAnotherBindingOfTheKeyNorAddsTwice)
{
    struct Case {
        const char *what;
        const char *otherCommand;
        const char *otherBinding;
        Kind expected;
        // The binding as the existing entry spells it, not as the caller asked for it.
        const char *reportedBinding;
    };
    // In the first case `<Primary>` is GTK's other name for Control here and the modifiers come in
    // another order, so comparing the strings would miss the clash. In the last the requested key
    // is free, but the command already has an entry, and that entry's key is reported.
    const Case cases[] = {
        {"the key spelled another way", "xdg-open ~", "<Shift><Primary>bracketright", Kind::keyTaken, "<Shift><Primary>bracketright"},
        {"the same key and modifiers", "xdg-open ~", "<Control><Shift>bracketright", Kind::keyTaken, "<Control><Shift>bracketright"},
        {"the command already on another key", "/usr/bin/wordwarden --correct-selection", "<Super>F9", Kind::alreadyAdded, "<Super>F9"},
    };
    for (const Case &c : cases) {
        // SetUp runs once for the whole test, not for each case, so the previous case's `custom0`
        // is taken off the list here.
        gsettings({QStringLiteral("reset-recursively"), listSchema});
        addOther(QStringLiteral("custom0"), QStringLiteral("Home folder"), QString::fromUtf8(c.otherCommand), QString::fromUtf8(c.otherBinding));
        const QString before = list();
        const CustomShortcutOutcome outcome =
            GnomeCustomShortcuts::add(QStringLiteral("Wordwarden"), command, QStringLiteral("<Control><Shift>bracketright"));
        EXPECT_EQ(outcome.kind, c.expected) << c.what;
        EXPECT_EQ(outcome.binding, c.reportedBinding) << c.what;
        if (c.expected == Kind::keyTaken) {
            EXPECT_EQ(outcome.takenBy, "Home folder") << c.what;
        }
        EXPECT_EQ(list(), before) << c.what << ": nothing was added";
        EXPECT_EQ(entryKey(QStringLiteral("custom0"), QStringLiteral("command")), QStringLiteral("'%1'").arg(c.otherCommand)) << c.what;
    }
}

TEST_F(GnomeCustomShortcutsTest, SettingsThatRefuseTheWritesAddNothingAndSaySo)
{
    addOther(QStringLiteral("custom0"), QStringLiteral("Terminal"), QStringLiteral("gnome-terminal"), QStringLiteral("<Super>t"));
    const QString before = list();
    // A dconf profile without a user database: every key locked, as an administrator's lockdown makes them.
    QTemporaryDir folder;
    QFile profile(folder.filePath(QStringLiteral("locked")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.close();
    // Set only around the call to add; the list above was read under the ordinary profile.
    qputenv("DCONF_PROFILE", QFile::encodeName(profile.fileName()));
    const CustomShortcutOutcome outcome =
        GnomeCustomShortcuts::add(QStringLiteral("Wordwarden"), command, QStringLiteral("<Control><Shift>bracketright"));
    // Child processes inherit the environment, so the profile must be gone before the tool reads
    // the settings back, or it would look into the locked profile and not the desktop's database.
    qunsetenv("DCONF_PROFILE");
    EXPECT_EQ(outcome.kind, Kind::refused);
    EXPECT_EQ(list(), before) << "nothing was added";
    EXPECT_EQ(entryKey(QStringLiteral("custom1"), QStringLiteral("command")), "''");
}

// Needs no fixture, since quoting touches no settings. Unquoted, `/opt/my apps/wordwarden` would
// split into `/opt/my` and `apps/wordwarden`, and GNOME would run the wrong program.
TEST(GnomeCustomShortcutsQuoting, EveryPathIsOneWordOfTheCommandGnomeRuns)
{
    const char *paths[] = {
        "/usr/bin/wordwarden",
        "/opt/my apps/wordwarden",
        "/home/o'brien/bin/wordwarden",
        "/tmp/say \"hi\"/wordwarden",
        "/tmp/back\\slash/wordwarden",
        "/tmp/$HOME `id` ; rm -rf ~/wordwarden",
        "/tmp/it's a \"mix\" \\ of all/wordwarden",
    };
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        const QString command = GnomeCustomShortcuts::quotedArgument(QString::fromUtf8(path)) + " --correct-selection";
        // As GNOME's media keys split a custom shortcut's command.
        gchar **words = nullptr;
        ASSERT_TRUE(g_shell_parse_argv(command.toUtf8().constData(), nullptr, &words, nullptr)) << command.toStdString();
        QStringList parsed;
        // The vector ends in a null pointer, so no count is asked for; it belongs to the caller
        // and is freed below.
        for (gchar **word = words; *word; ++word)
            parsed << QString::fromUtf8(*word);
        g_strfreev(words);
        EXPECT_EQ(parsed, (QStringList{QString::fromUtf8(path), QStringLiteral("--correct-selection")}));
    }
}

// The entry is stored without quotes and looked up with them: both split into the same two words,
// so they count as one command.
TEST_F(GnomeCustomShortcutsTest, TheCommandIsFoundHoweverItIsQuoted)
{
    addOther(QStringLiteral("custom0"), QStringLiteral("Wordwarden"), QStringLiteral("/usr/bin/wordwarden --correct-selection"),
             QStringLiteral("<Super>F9"));
    EXPECT_EQ(GnomeCustomShortcuts::bindingOf(QStringLiteral("'/usr/bin/wordwarden' --correct-selection")), "<Super>F9");
    const CustomShortcutOutcome outcome = GnomeCustomShortcuts::add(
        QStringLiteral("Wordwarden"), QStringLiteral("'/usr/bin/wordwarden' --correct-selection"), QStringLiteral("<Super>F8"));
    // The requested `<Super>F8` is free, yet nothing is added, because the command already sits on
    // `<Super>F9`.
    EXPECT_EQ(outcome.kind, Kind::alreadyAdded);
    // The arguments count too: the same program with another option is a different command.
    EXPECT_EQ(GnomeCustomShortcuts::bindingOf(QStringLiteral("'/usr/bin/wordwarden' --other")), std::nullopt);
}

} // namespace
