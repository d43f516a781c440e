// The running program ended by Quit in its tray menu or by a signal in the middle of the copy's wait
// or the paste's wait, against a target that never answers that shortcut: the user's clipboard is back before the program lets it
// go, and a clipboard manager (as the desktop has one) keeps it after the program is gone.
#include "core/async/RunToCompletion.h"
#include "core/storage/Storage.h"
#include "tests/desktop/hotkey/FlowGraph.h"
#include "tests/desktop/keyring/KeyringDaemon.h"
#include "tests/support/fixtures/NetworkFixture.h"
#include "tests/support/fixtures/SetupWait.h"
#include "tests/support/fixtures/TrayMenu.h"

#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace ww::test {
namespace {

struct EndCase {
    const char *name;
    const char *swallowed; // the shortcut the target never answers: where the program waits
    int signal; // none: Quit chosen in the tray menu
    bool programHoldsIt; // the clipboard is the program's when it ends, so the manager keeps it
};

// The formats a clipboard holds, without those of the protocol each owner offers of its own.
Formats contentsOf(Formats formats)
{
    for (const char *protocol : {"TARGETS", "MULTIPLE", "SAVE_TARGETS"})
        formats.erase(QString::fromLatin1(protocol));
    return formats;
}

void PrintTo(const EndCase &c, std::ostream *out) { *out << c.name; }

class ProgramEnd : public NetworkFixture, public testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(manager.waitForLine(QStringLiteral("managing"))) << "the clipboard manager did not start";
        // A small picture: the manager takes no format that comes in pieces.
        const QString picture = folder.folder.filePath(QStringLiteral("picture.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(picture));
        user = std::make_unique<TargetProcess>(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER),
                                               QStringList{QStringLiteral("own"), QStringLiteral("plain words"),
                                                           QStringLiteral("<b>bold</b> words"), picture});
        ASSERT_TRUE(user->waitForLine(QStringLiteral("owned")));
        original = formatsSeenByAnotherApplication();
        ASSERT_TRUE(original.count(QStringLiteral("image/png"))) << "the user's clipboard holds its picture";

        runToCompletion(KeychainStore(std::make_shared<SecretServiceKeychain>()).saveKeys({{Provider::openai, QStringLiteral("sk-end")}}));
        // Set up already: no key read of the launch is left running when the program ends soon after.
        SettingsStore(SettingsStore::standardFilePath()).setSetupCompleted(true);
        server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
        // Off the accessibility bus: the field is read by a copy and written by a paste.
        qputenv("NO_AT_BRIDGE", "1");
        target = std::make_unique<GtkEntryTarget>(shown, QString::fromLatin1(GetParam().swallowed));
        qunsetenv("NO_AT_BRIDGE");
        program = std::make_unique<TargetProcess>(QStringLiteral(WORDWARDEN_FLOW_PROBE), QStringList{server.url().toString()});
        ASSERT_TRUE(program->waitForLine(QStringLiteral("launched"), setupWaitMs(deadlineMs))) << "the program did not launch";
        ASSERT_TRUE(activateWindowOf(target->pid()));
    }

    const QString shown = QStringLiteral("fix teh text");
    TargetProcess manager{QStringLiteral(WORDWARDEN_CLIPBOARD_PEER), {QStringLiteral("manage")}};
    TemporarySettings folder;
    std::unique_ptr<TargetProcess> user;
    Formats original;
    LocalHttpServer server;
    FakeStatusNotifierWatcher tray; // before the program: it looks for the tray once
    std::unique_ptr<GtkEntryTarget> target;
    std::unique_ptr<TargetProcess> program;
};

TEST_P(ProgramEnd, TheUsersClipboardOutlivesTheProgramEndedInTheWait)
{
    const bool quits = GetParam().signal == 0;
    // Read before the shortcut: the wait is short.
    const QString item = quits ? trayItemOf(tray, program->pid()) : QString();
    ASSERT_TRUE(!quits || !item.isEmpty()) << "the program has no tray item";
    const std::vector<MenuEntry> menu = quits ? trayMenu(item) : std::vector<MenuEntry>();

    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+bracketright")});
    const QString waiting = QStringLiteral("ignored:") + QString::fromLatin1(GetParam().swallowed);
    ASSERT_TRUE(target->waitForLine(waiting, setupWaitMs(deadlineMs))) << "the program never pressed the shortcut";

    QElapsedTimer ending;
    if (quits) {
        ending.start();
        EXPECT_EQ(clickEntry(item, menu, QStringLiteral("Quit")).exitCode, 0);
    } else {
        ending.start();
        ASSERT_EQ(::kill(static_cast<pid_t>(program->pid()), GetParam().signal), 0);
    }
    ASSERT_TRUE(program->process().waitForFinished(setupWaitMs(deadlineMs))) << "the program did not end";
    std::cout << "from the end's request to the exit: " << ending.elapsed() << " ms" << std::endl;
    EXPECT_EQ(program->process().exitStatus(), QProcess::NormalExit) << "the signal killed it where it stood";
    EXPECT_EQ(program->process().exitCode(), 0);

    if (GetParam().programHoldsIt) {
        ASSERT_TRUE(manager.waitForLine(QStringLiteral("saved"))) << "the program left no clipboard to keep";
        user.reset(); // the manager alone holds the words now
    }
    EXPECT_EQ(contentsOf(formatsSeenByAnotherApplication()), contentsOf(original));
    EXPECT_EQ(target->linesStartingWith(QStringLiteral("text:")), QStringList()) << "the field was not written";
    EXPECT_TRUE(program->linesStartingWith(QStringLiteral("log paste outcome")).isEmpty()) << "nothing was written";
}

INSTANTIATE_TEST_SUITE_P(Waits, ProgramEnd,
                         testing::Values(EndCase{"SigtermInTheCopyWait", "copy", SIGTERM, false},
                                         EndCase{"QuitInTheCopyWait", "copy", 0, false},
                                         EndCase{"SigtermInThePasteWait", "paste", SIGTERM, true},
                                         EndCase{"QuitInThePasteWait", "paste", 0, true},
                                         EndCase{"SighupInThePasteWait", "paste", SIGHUP, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace ww::test
