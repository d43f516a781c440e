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

    // A write of the history and one of the settings, each cut short. QSaveFile names its new file
    // only where the file system cannot make it unnamed.
    entry.model = QString(4096, u'm');
    ASSERT_TRUE(endsMidWrite([&] { UsageStore(std::make_shared<FileStorage>(data)).record(entry); }));
    ASSERT_TRUE(endsMidWrite([&] { SettingsStore(settingsFile).setCustomRules(QString(4096, u'r')); }));
    const QRegularExpression newFile(QStringLiteral("^(usage-history|presets|settings)\\.json\\.[A-Za-z0-9]{6}$"));
    const QString folders[] = {data, config};
    QStringList leftovers[] = {entries(data).filter(newFile), entries(config).filter(newFile)};
    ASSERT_EQ(leftovers[0].size(), 1) << "the history's write left its new file";
    // A random name of letters of one case reads as a word the user chose, and stays: give such
    // a one a name of mixed case, as most random names are.
    const QRegularExpression oneCase(QStringLiteral("\\.([a-z]{6}|[A-Z]{6})$"));
    for (int i = 0; i < 2; ++i)
        for (QString &name : leftovers[i])
            if (oneCase.match(name).hasMatch()) {
                const QString mixed = name.chopped(6) + QStringLiteral("Mx") + name.right(4);
                ASSERT_TRUE(QFile::rename(folders[i] + u'/' + name, folders[i] + u'/' + mixed));
                name = mixed;
            }
    // As earlier runs left theirs, in the names either writer gives.
    leftovers[0] << QStringLiteral("presets.json.qWeRtY") << QStringLiteral("presets.json.a1B2c3");
    leftovers[1] << QStringLiteral("settings.json.ZZ9zz9");
    // What only looks like them: other lengths, other characters, six letters of one case (the
    // user's own copies), other files' names, no dot, a folder, a link (and what it leads to), the
    // unreadable settings file kept aside, the lock.
    const QStringList lookAlikes[] = {
        {"usage-history.json.bak", "usage-history.json.AbC12", "usage-history.json.AbC1234", "usage-history.json.Ab-123",
         "usage-history.json.Ab_123", "usage-history.jsonxAbC123", "xusage-history.json.AbC123", "other.json.AbC123",
         "usage-history.json.damaged", "usage-history.json.backup", "presets.json.BEFORE", "presets.json.lock",
         "presets.json.Qw3rty/inside"},
        {"settings.json.damaged", "settings.json.lock", "settings.json.AbC12", "settings.json.before", "notes.txt.AbC123"},
    };
    const QString outside = home.filePath(QStringLiteral("target"));
    makeFile(outside);
    ASSERT_TRUE(QFile::link(outside, data + QStringLiteral("/usage-history.json.L1nk00")));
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
    makeFile(data + QStringLiteral("/usage-history.json.N0wMe2"));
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
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/presets.json.Qw3rty/inside")));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "what the link leads to";
}

} // namespace
