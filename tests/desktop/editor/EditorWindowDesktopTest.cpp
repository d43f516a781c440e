// The editor window on the test desktop, through the engine and a local model server: typed keys,
// Ctrl+Return, the review panel, a click on Replace.
#include "app/shell/editor/MainViewModel.h"
#include "app/shell/editor/view/EditorView.h"
#include "app/shell/editor/view/MainWindow.h"
#include "app/shell/editor/view/MainWindowController.h"
#include "app/shell/editor/view/ReviewPanel.h"
#include "core/correction/Corrector.h"
#include "core/providers/ProviderFactory.h"
#include "tests/support/fakes/FakeAPIKeys.h"
#include "tests/support/fakes/FakeEditorServices.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/NetworkFixture.h"

#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace ww;
using namespace ww::test;

namespace {

// The engine's corrector over the local server, as the application's own corrector runs it.
class ServerCorrectors final : public CorrectorMaking {
public:
    explicit ServerCorrectors(const LocalHttpServer &server)
        : endpoints_{server.url("/v1"), server.url("/v1"), server.url("/api/v1"), server.url("/v1/messages"), RequestOptions{}}
    {
    }

    std::shared_ptr<TextCorrecting> makeCorrector(Provider provider, const QString &apiKey) override
    {
        return std::make_shared<EngineCorrector>(
            Corrector(makeProvider(provider, apiKey, sharedNetworkSession(), endpoints_), PromptStrategy::defaultStrategy()));
    }

private:
    class EngineCorrector final : public TextCorrecting {
    public:
        explicit EngineCorrector(Corrector corrector) : corrector_(std::move(corrector)) {}
        QCoro::Task<CorrectionOutput> correct(CorrectionInput input, ModelInfo model, CancellationToken cancel) override
        {
            return run(corrector_, std::move(input), std::move(model), std::move(cancel));
        }

    private:
        static QCoro::Task<CorrectionOutput> run(Corrector corrector, CorrectionInput input, ModelInfo model, CancellationToken cancel)
        {
            const CorrectionResult result = co_await corrector.correct(std::move(input), std::move(model), std::move(cancel));
            co_return CorrectionOutput{result.text, result.usage.inputTokens, result.usage.outputTokens};
        }
        Corrector corrector_;
    };

    ProviderEndpoints endpoints_;
};

void xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    ASSERT_TRUE(process.waitForFinished(10'000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

QByteArray chatReply(const std::string &text)
{
    using Json = nlohmann::json;
    return QByteArray::fromStdString(
        Json{{"choices", Json::array({Json{{"message", {{"role", "assistant"}, {"content", text}}}, {"finish_reason", "stop"}}})},
             {"usage", {{"prompt_tokens", 120}, {"completion_tokens", 9}, {"total_tokens", 129}}}}
            .dump());
}

class EditorWindowOnTheDesktop : public NetworkFixture {};

TEST_F(EditorWindowOnTheDesktop, FromTheFirstKeystrokeToTheReplacedText)
{
    LocalHttpServer server;
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply("Hello world, this is right.")));
    auto keys = std::make_shared<FakeAPIKeys>();
    keys->keys = {{Provider::openai, "sk-desktop"}};
    auto usage = std::make_shared<FakeUsage>();
    auto settings = std::make_shared<FakeMainSettings>();
    MainViewModel model(MainDependencies{std::make_shared<ServerCorrectors>(server), keys, settings, usage,
                                         std::make_shared<FakePresets>(), std::make_shared<FakeSound>(),
                                         std::make_shared<FakeClipboard>(), [] { return QDateTime::currentMSecsSinceEpoch() * 1.0; },
                                         MainStrings(Localizer("en", {})), std::make_shared<FakeOnDevice>()});
    model.reload();
    MainWindowController controller(&model);
    QWidget *window = controller.window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.content()->editor()->editor()->hasFocus(); }, 5000));

    xdotool({"type", "--delay", "5", "Helo wrld, ths is rite."});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.input() == "Helo wrld, ths is rite."; }, 5000)) << model.input().toStdString();
    xdotool({"key", "ctrl+Return"});

    ReviewPanel *panel = controller.content()->reviewPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible() && !model.isLoading(); }, 10'000));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_NE(server.requests()[0].body.indexOf("Helo wrld, ths is rite."), -1);
    EXPECT_EQ(server.requests()[0].header("authorization"), "Bearer sk-desktop");
    EXPECT_EQ(panel->title()->text(), model.strings().editsAccepted(4, 4));
    EXPECT_TRUE(panel->meta()->text().contains("GPT-5.4 Mini"));
    ASSERT_EQ(usage->entries.size(), 1u);
    EXPECT_TRUE(usage->entries[0].success);
    EXPECT_EQ(usage->entries[0].inputTokens, 120);

    // Let the window settle at its new height, then click Replace where the user would.
    QTest::qWait(200);
    QPushButton *replace = nullptr;
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->text() == model.strings().replaceInput)
            replace = button;
    }
    ASSERT_NE(replace, nullptr);
    const QPoint centre = replace->mapToGlobal(replace->rect().center());
    xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.review(); }, 5000));
    EXPECT_EQ(model.input(), "Hello world, this is right.");
    EXPECT_EQ(controller.content()->editor()->text(), "Hello world, this is right.");
    EXPECT_FALSE(panel->isVisible());
}

} // namespace
