// The settings' shortcut control in a Wayland session, offscreen: the portal's trigger in the
// desktop's words and its dialog on click, the way back to the portal and the command after a
// refusal or a failed bind, and without a portal the recorder with the command to bind in the
// desktop's keyboard settings.
#include "app/settings/shortcut/CommandShortcutPanel.h"
#include "app/settings/shortcut/ShortcutRecorder.h"
#include "platform/linux/shortcut/WaylandGlobalShortcuts.h"
#include "tests/support/fakes/FakeGlobalShortcutsPortal.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using namespace ww;
using ww::test::FakeGlobalShortcutsPortal;

namespace {

const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/s");

class WaylandShortcutRecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        shortcuts.registerShortcut(correctSelectionShortcut());
        recorder.show();
    }
    QPushButton *button() const { return recorder.findChildren<QPushButton *>().first(); }
    QString note() const
    {
        for (QLabel *label : recorder.findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label->isVisible())
                return label->text();
        }
        return {};
    }

    QTemporaryDir folder;
    QSettings settings{folder.filePath("settings.ini"), QSettings::IniFormat};
    FakeGlobalShortcutsPortal *portal = new FakeGlobalShortcutsPortal;
    WaylandGlobalShortcuts shortcuts{settings, std::unique_ptr<GlobalShortcutsPortal>(portal)};
    Localizer localizer{QStringLiteral("en"), {}};
    ShortcutRecorder recorder{shortcuts, correctSelectionShortcut(), ShortcutRecorderStrings::from(localizer), &localizer};
};

TEST_F(WaylandShortcutRecorderTest, ShowsThePortalsTriggerAndOpensItsDialog)
{
    portal->answerVersion(2);
    portal->answerSession(session);
    EXPECT_EQ(button()->text(), localizer.text("shortcutRecorder.portalAsking"));
    portal->answerBind(PortalResponse::success, {{QStringLiteral("correctSelection"), QStringLiteral("Meta+K")}});
    EXPECT_EQ(button()->text(), "Meta+K") << "the desktop's word, not the stored shortcut";
    EXPECT_EQ(note(), localizer.text("shortcutRecorder.portalHint"));
    EXPECT_FALSE(recorder.findChild<CommandShortcutPanel *>()->isVisible()) << "the portal hears every window";

    button()->click();
    EXPECT_EQ(portal->calls.last(), "configure " + session);
    EXPECT_FALSE(recorder.isRecording()) << "a click records nothing while the portal keeps the shortcut";
}

// Declined by the user, then failed by the portal: said once, with the command offered beside the
// way back to the portal.
TEST_F(WaylandShortcutRecorderTest, AfterARefusalOrAFailedBindTheButtonAsksAgainAndTheCommandIsOffered)
{
    const auto showsTheRefusal = [this](const char *what) {
        EXPECT_EQ(button()->text(), localizer.text("shortcutRecorder.portalChoose")) << what;
        QStringList said;
        for (QLabel *label : recorder.findChildren<QLabel *>()) {
            if (label->isVisible())
                said << label->text();
        }
        EXPECT_EQ(said.count(localizer.text("shortcutRecorder.portalRefused")), 1) << what << ": " << said.join(" | ").toStdString();
        EXPECT_TRUE(said.contains("wordwarden --correct-selection")) << what << ": " << said.join(" | ").toStdString();
        button()->click();
        EXPECT_EQ(portal->calls.last(), "createSession") << what;
    };
    portal->answerVersion(1);
    portal->answerSession(session);
    portal->answerBind(PortalResponse::cancelled, {});
    showsTheRefusal("cancelled");
    portal->answerSession(session);
    portal->answerBind(PortalResponse::ended, {});
    showsTheRefusal("failed");
}

TEST_F(WaylandShortcutRecorderTest, WithoutAPortalItRecordsAndTellsTheCommandToBind)
{
    portal->answerVersion(std::nullopt);
    EXPECT_EQ(button()->text(), shortcuts.displayText(*correctSelectionShortcut().defaultShortcut));
    auto *panel = recorder.findChild<CommandShortcutPanel *>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    bool showsCommand = false;
    for (QLabel *label : panel->findChildren<QLabel *>())
        showsCommand |= label->isVisible() && label->text() == "wordwarden --correct-selection";
    EXPECT_TRUE(showsCommand);
    button()->click();
    EXPECT_TRUE(recorder.isRecording());
}

} // namespace

namespace {

// Every state in every language fits the General tab's width; with WORDWARDEN_SCREENSHOTS set to a
// folder, each is saved there.
TEST(WaylandShortcutRecorderLooks, EveryStateFitsInEveryLanguage)
{
    qputenv("XDG_CURRENT_DESKTOP", "GNOME"); // the GNOME button shows where its schemas are installed
    struct Look {
        const char *name;
        std::function<void(FakeGlobalShortcutsPortal &)> reach;
    };
    const Look looks[] = {
        {"command", [](FakeGlobalShortcutsPortal &portal) { portal.answerVersion(std::nullopt); }},
        {"portal",
         [](FakeGlobalShortcutsPortal &portal) {
             portal.answerVersion(2);
             portal.answerSession(session);
             portal.answerBind(PortalResponse::success, {{QStringLiteral("correctSelection"), QStringLiteral("Ctrl+Shift+]")}});
         }},
        {"refused",
         [](FakeGlobalShortcutsPortal &portal) {
             portal.answerVersion(1);
             portal.answerSession(session);
             portal.answerBind(PortalResponse::ended, {});
         }},
    };
    const QString shots = qEnvironmentVariable("WORDWARDEN_SCREENSHOTS");
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("tr")}) {
        for (const Look &look : looks) {
            QTemporaryDir folder;
            QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
            auto *portal = new FakeGlobalShortcutsPortal;
            WaylandGlobalShortcuts shortcuts(settings, std::unique_ptr<GlobalShortcutsPortal>(portal));
            shortcuts.registerShortcut(correctSelectionShortcut());
            const Localizer localizer(language, {});
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            layout->addWidget(
                new ShortcutRecorder(shortcuts, correctSelectionShortcut(), ShortcutRecorderStrings::from(localizer), &localizer, &window));
            look.reach(*portal);
            window.setFixedWidth(420); // the shortcut row of the General tab
            window.show();
            window.adjustSize();
            const std::vector<std::string> cut = ww::test::cutTexts(&window);
            EXPECT_TRUE(cut.empty()) << language.toStdString() << " " << look.name << ": " << (cut.empty() ? "" : cut.front());
            if (!shots.isEmpty())
                window.grab().save(QStringLiteral("%1/shortcut-%2-%3.png").arg(shots, QString::fromLatin1(look.name), language));
        }
    }
}

} // namespace
