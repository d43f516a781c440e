// What a start finds of the last run: the new files of writes that run did not live to finish go,
// every other file beside the program's own stays.
#include "app/services/settings/SettingsStore.h"
#include "app/shell/windows/ProgramServices.h"
#include "core/storage/PresetStore.h"
#include "core/storage/Storage.h"
#include "core/storage/UsageStore.h"
#include "tests/support/fakes/FakeCorrectors.h"
#include "tests/support/fakes/FakeEditorServices.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utime.h>
#include <unistd.h>

using namespace ww;
using namespace ww::test;

namespace {

// Runs `write` in a child process that the kernel ends in the middle of it, as a kill -9 would: a
// write past the file size limit, whose signal is left at its default, ends the process.
bool endsMidWrite(const std::function<void()> &write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            write();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void makeFile(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("kept");
}

TEST(ProgramStart, RemovesWhatInterruptedWritesLeftAndNothingElse)
{
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("data"));
    const QString config = home.filePath(QStringLiteral("config"));
    const QString settingsFile = config + QStringLiteral("/settings.json");
    SettingsStore(settingsFile).setModel(QStringLiteral("gpt-5.4"));
    UsageEntry entry;
    entry.model = QStringLiteral("gpt-5.4");
    UsageStore(std::make_shared<FileStorage>(data)).record(entry);

    // A write of the history and one of the settings, each cut short. QSaveFile, which writes the
    // settings, names its new file only where the file system cannot make it unnamed, and then as a
    // person may name a copy: such a one stays.
    entry.model = QString(4096, u'm');
    ASSERT_TRUE(endsMidWrite([&] { UsageStore(std::make_shared<FileStorage>(data)).record(entry); }));
    ASSERT_TRUE(endsMidWrite([&] { SettingsStore(settingsFile).setCustomRules(QString(4096, u'r')); }));
    const QRegularExpression newFile(QStringLiteral("^(usage-history|presets)\\.json\\.wordwarden-new-[A-Za-z0-9]{6}$"));
    const QString folders[] = {data, config};
    QStringList leftovers[] = {entries(data).filter(newFile), {}};
    ASSERT_EQ(leftovers[0].size(), 1) << "the history's write left its new file";
    // As earlier runs left theirs, whatever the random letters read as.
    leftovers[0] << QStringLiteral("presets.json.wordwarden-new-qwerty") << QStringLiteral("presets.json.wordwarden-new-a1B2c3")
                 << QStringLiteral("usage-history.json.wordwarden-new-BACKUP");
    // What only looks like them: the copies a person makes (a dot and six letters or digits as a
    // random name would have them, too), other lengths and characters, other files' names, a
    // folder, a link (and what it leads to), the unreadable settings file kept aside, the lock.
    QStringList lookAlikes[] = {
        {"usage-history.json.bak", "usage-history.json.damaged", "usage-history.json.backup", "presets.json.BEFORE",
         "presets.json.lock", "usage-history.json.wordwarden-new-AbC12", "usage-history.json.wordwarden-new-AbC1234",
         "usage-history.json.wordwarden-new-Ab_123", "usage-history.json.wordwarden-newAbC123",
         "usage-history.jsonxwordwarden-new-AbC123", "xusage-history.json.wordwarden-new-AbC123",
         "other.json.wordwarden-new-AbC123", "presets.json.wordwarden-new-Qw3rty/inside"},
        {"settings.json.damaged", "settings.json.lock", "notes.txt.AbC123"},
    };
    // A person's copies named as QSaveFile and older writers of the program named their new files.
    for (const char *copy : {".Backup", ".201231", ".old123", ".aB3dE9", ".k3J9xQ"}) {
        lookAlikes[0] << QStringLiteral("usage-history.json") + QLatin1String(copy) << QStringLiteral("presets.json") + QLatin1String(copy);
        lookAlikes[1] << QStringLiteral("settings.json") + QLatin1String(copy);
    }
    const QString outside = home.filePath(QStringLiteral("target"));
    makeFile(outside);
    ASSERT_TRUE(QFile::link(outside, data + QStringLiteral("/usage-history.json.wordwarden-new-L1nk00")));
    for (int i = 0; i < 2; ++i) {
        for (const QString &name : leftovers[i])
            if (!QFileInfo::exists(folders[i] + u'/' + name))
                makeFile(folders[i] + u'/' + name);
        for (const QString &name : lookAlikes[i]) {
            QDir().mkpath(QFileInfo(folders[i] + u'/' + name).absolutePath());
            makeFile(folders[i] + u'/' + name);
        }
        // Left by earlier runs, an hour ago.
        const utimbuf anHourAgo{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
        for (const QStringList &names : {leftovers[i], lookAlikes[i]})
            for (const QString &name : names)
                ASSERT_EQ(::utime(QFile::encodeName(folders[i] + u'/' + name).constData(), &anHourAgo), 0);
    }
    // Another running copy's new file, between its write and its rename.
    makeFile(data + QStringLiteral("/usage-history.json.wordwarden-new-N0wMe2"));
    const QStringList before[] = {entries(data), entries(config)};

    {
        const auto settings = std::make_shared<SettingsStore>(settingsFile);
        const ProgramServices services{{.settings = settings,
                                        .keychain = std::make_shared<InMemorySecretItemStore>(),
                                        .clipboard = std::make_shared<FakeClipboard>(),
                                        .dataDirectory = data,
                                        .correctors = std::make_shared<FakeCorrectors>(),
                                        .onDevice = std::make_shared<FakeOnDevice>(),
                                        .soundPlayers = [](const QString &) { return std::unique_ptr<SoundPlayer>(); }}};
        EXPECT_EQ(settings->model(), QStringLiteral("gpt-5.4")) << "the settings as last written whole";
        EXPECT_EQ(settings->customRules(), QString());
        EXPECT_EQ(services.usage->load().size(), 1u) << "the history as last written whole";
    }

    for (int i = 0; i < 2; ++i) {
        QStringList kept = before[i];
        for (const QString &leftover : leftovers[i])
            kept.removeAll(leftover);
        EXPECT_EQ(entries(folders[i]).join(u' ').toStdString(), kept.join(u' ').toStdString());
    }
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/presets.json.wordwarden-new-Qw3rty/inside")));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "what the link leads to";
}

} // namespace
