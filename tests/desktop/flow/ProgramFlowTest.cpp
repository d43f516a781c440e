// The program itself on the test desktop: launched with its correctors sent to a local model
// server, it corrects the text selected in a Qt field when the global shortcut is pressed.
#include "app/flow/keys/KeychainStore.h"
#include "platform/linux/atspi/FocusTracker.h"
#include "platform/linux/secret/SystemKeychain.h"
#include "tests/desktop/atspi/TextTarget.h"
#include "tests/desktop/x11/X11TestSupport.h"
#include "tests/support/fixtures/NetworkFixture.h"
#include "tests/support/fixtures/ServerCorrectors.h"

#include <QTest>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

constexpr int deadlineMs = 15'000;

class ProgramFlow : public NetworkFixture {};

TEST_F(ProgramFlow, TheRunningProgramCorrectsTheSelectionOnTheShortcut)
{
    LocalHttpServer server;
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
    // The program is a separate process and cannot be handed a double, so its key goes through the
    // desktop's secret store, and it must be there before the launch.
    KeychainStore(std::make_shared<SystemKeychain>()).saveKeys({{Provider::openai, QStringLiteral("sk-program")}});
    FocusTracker tracker;
    TextTarget target(TextTarget::Toolkit::qt);
    ASSERT_TRUE(target.start());
    ASSERT_TRUE(target.show(QStringLiteral("line"), QStringLiteral("fix teh text"), QStringLiteral("teh")));

    TargetProcess program(QStringLiteral(WORDWARDEN_FLOW_PROBE), {server.url().toString()});
    ASSERT_TRUE(program.waitForLine(QStringLiteral("launched"), deadlineMs)) << "the program did not launch";
    // Activated after the launch, so that the target is in front whatever the program did while
    // starting.
    ASSERT_TRUE(activateWindowOf(target.pid()));
    // This tracker belongs to the test. It shows that the selection can be seen over accessibility
    // before the keys are pressed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::shared_ptr<AXTextField> focused = tracker.focusedTextField(target.pid());
            return focused && focused->selectedText() == "teh";
        },
        deadlineMs));

    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+bracketright")});
    // Each poll asks the target for its own text. The reply is just "the", so the rest of the
    // sentence must survive the replacement.
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.state("line").text == "fix the text"; }, deadlineMs))
        << target.state("line").text.toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    // The key in the header can only have come from the secret store.
    EXPECT_EQ(server.requests()[0].header("authorization"), "Bearer sk-program");
}

} // namespace
} // namespace ww::test
