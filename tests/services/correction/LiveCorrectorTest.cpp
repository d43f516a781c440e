// The application's corrector: the engine's result as a CorrectionOutput, errors unchanged, and the
// provider the factory picks for each kind.
#include "app/services/correction/LiveCorrector.h"
#include "app/services/correction/LiveCorrectorFactory.h"
#include "app/services/ondevice/FoundationModelsProvider.h"
#include "app/services/ondevice/OnDeviceReasonText.h"
#include "app/services/ondevice/SystemOnDeviceAvailability.h"
#include "core/providers/HttpExchange.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/NetworkFixture.h"
#include "tests/support/fixtures/RefusedPort.h"
#include "tests/support/fixtures/ServerCorrectors.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Models.h"
#include "core/providers/AnthropicProvider.h"
#include "core/providers/OpenAICompatibleProvider.h"
#include "tests/support/fakes/ScriptedProvider.h"
#include "tests/support/fakes/FixedLocalModelSetting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

const CorrectionInput kInput{QStringLiteral("Ths is wrong."), WritingStyle::grammar, {}, {}};

ModelInfo firstModel(Provider provider)
{
    for (const ModelInfo &model : Models::all()) {
        if (model.provider == provider)
            return model;
    }
    return Models::onDeviceModel();
}

ProviderResponse answer(std::optional<std::int64_t> input, std::optional<std::int64_t> output)
{
    ProviderResponse response;
    response.text = QStringLiteral("This is wrong.");
    response.inputTokens = input;
    response.outputTokens = output;
    response.totalTokens = 99;
    response.requestId = QStringLiteral("req-1");
    return response;
}

TEST(LiveCorrector, GivesTheTextAndTheTokenCountsOfTheEngine)
{
    struct Case {
        std::optional<std::int64_t> input, output;
    };
    for (const Case c : {Case{12, 30}, Case{std::nullopt, 30}, Case{std::nullopt, std::nullopt}}) {
        auto provider = std::make_shared<ScriptedProvider>(Provider::openai);
        provider->then(answer(c.input, c.output));
        LiveCorrector corrector(Corrector(provider, PromptStrategy::defaultStrategy()));
        EXPECT_EQ(runToCompletion(corrector.correct(kInput, firstModel(Provider::openai))),
                  (CorrectionOutput{QStringLiteral("This is wrong."), c.input, c.output}));
    }
}

TEST(LiveCorrector, PassesTheEngineErrorOnUnchanged)
{
    auto provider = std::make_shared<ScriptedProvider>(Provider::anthropic);
    provider->thenFail(QStringLiteral("Invalid API key."), RetryKind::authentication);
    LiveCorrector corrector(Corrector(provider, PromptStrategy::defaultStrategy()));
    try {
        runToCompletion(corrector.correct(kInput, firstModel(Provider::anthropic)));
        FAIL() << "no error";
    } catch (const CorrectionError &error) {
        EXPECT_EQ(error, CorrectionError(QStringLiteral("Invalid API key."), RetryKind::authentication));
    }
}

TEST(LiveCorrector, MayBeDroppedWhileItsCorrectionRuns)
{
    auto provider = std::make_shared<ScriptedProvider>(Provider::openai);
    provider->then(answer(1, 2));
    auto corrector = std::make_shared<LiveCorrector>(Corrector(provider, PromptStrategy::defaultStrategy()));
    QCoro::Task<CorrectionOutput> running = corrector->correct(kInput, firstModel(Provider::openai));
    corrector.reset();
    EXPECT_EQ(runToCompletion(std::move(running)).text, QStringLiteral("This is wrong."));
}

// Its correctors talk to the network.
class LiveCorrectorFactory : public NetworkFixture {};

TEST_F(LiveCorrectorFactory, BuildsTheProviderOfEachKindAndReadsTheLanguageEachTime)
{
    int languageReads = 0;
    ww::LiveCorrectorFactory factory(
        [&languageReads] {
            ++languageReads;
            return QStringLiteral("de");
        },
        std::make_shared<SystemOnDeviceAvailability>(std::make_shared<FixedLocalModelSetting>(), nullptr));
    for (const Provider kind : allCases<Provider>()) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        const auto made = std::dynamic_pointer_cast<LiveCorrector>(factory.makeCorrector(kind, QStringLiteral("sk-1")));
        ASSERT_TRUE(made);
        CorrectionProvider *provider = made->corrector().provider().get();
        EXPECT_EQ(provider->kind(), kind);
        switch (kind) {
        case Provider::apple:
            EXPECT_TRUE(dynamic_cast<FoundationModelsProvider *>(provider));
            break;
        case Provider::anthropic:
            EXPECT_TRUE(dynamic_cast<AnthropicProvider *>(provider));
            break;
        default:
            EXPECT_TRUE(dynamic_cast<OpenAICompatibleProvider *>(provider));
        }
    }
    EXPECT_EQ(languageReads, 5);
}

TEST_F(LiveCorrectorFactory, OnDeviceCorrectorCorrectsThroughTheLocalServerWithoutKey)
{
    test::LocalHttpServer server;
    auto setting = std::make_shared<FixedLocalModelSetting>();
    setting->address = server.url(QStringLiteral("/v1")).toString();
    auto onDevice = std::make_shared<SystemOnDeviceAvailability>(setting, sharedNetworkSession());
    ww::LiveCorrectorFactory factory([] { return QStringLiteral("system"); }, onDevice);
    const QByteArray models = R"({"data":[{"id":"gemma3:4b"}]})";
    server.enqueue("/v1/models", test::ScriptedReply::json(200, models));
    runToCompletion(onDevice->refresh(), std::chrono::seconds(15)); // as the road asks before it corrects
    server.enqueue("/v1/models", test::ScriptedReply::json(200, models));
    server.enqueue("/v1/chat/completions", test::ScriptedReply::json(200, test::chatReply(QStringLiteral("This is right."))));

    const CorrectionOutput output = runToCompletion(
        factory.makeCorrector(Provider::apple, QString())->correct(kInput, Models::onDeviceModel()), std::chrono::seconds(15));
    EXPECT_EQ(output.text, QStringLiteral("This is right."));
    EXPECT_EQ(output.inputTokens, 120);
    const QList<test::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[2].path(), "/v1/chat/completions");
    EXPECT_FALSE(requests[2].header("Authorization"));
    EXPECT_TRUE(requests[2].body.contains(R"("model":"gemma3:4b")"));
}

TEST_F(LiveCorrectorFactory, OnDeviceCorrectorWithNoServerNamesTheAddress)
{
    test::RefusedPort refused;
    auto setting = std::make_shared<FixedLocalModelSetting>();
    setting->address = refused.url(QStringLiteral("/v1")).toString();
    ww::LiveCorrectorFactory factory([] { return QStringLiteral("system"); },
                                 std::make_shared<SystemOnDeviceAvailability>(setting, sharedNetworkSession()));
    const std::shared_ptr<TextCorrecting> corrector = factory.makeCorrector(Provider::apple, QString());
    try {
        runToCompletion(corrector->correct(kInput, Models::onDeviceModel()), std::chrono::seconds(15));
        FAIL() << "no error";
    } catch (const CorrectionError &error) {
        // As Settings says it, under the model's name.
        const Localizer localizer(QStringLiteral("system"), Localizer::systemPreferredLanguages());
        EXPECT_EQ(error, CorrectionError(onDeviceNotUsedText(localizer, OnDeviceUnavailableReason::notEnabled, setting->address),
                                         RetryKind::invalidRequest));
        EXPECT_TRUE(error.message().contains(setting->address));
    }
}

// A name that was on this computer when the user was told so, and is on another one by the time of a
// correction: the correction's own look at the server finds it there, and no text goes out until the
// user has been shown the warning; then the text goes only to an address checked for the request.
TEST_F(LiveCorrectorFactory, OnDeviceTextGoesOnlyWhereTheUserWasToldItGoes)
{
    test::LocalHttpServer server;
    auto setting = std::make_shared<FixedLocalModelSetting>();
    setting->address = QStringLiteral("http://rebind.test:%1/v1").arg(server.port());
    // On this computer at first; then also on another one. The server is reached only at 127.0.0.1,
    // so a request that went out shows up here.
    auto asked = std::make_shared<int>(0);
    const HostResolver rebinding = [asked](QString) -> QCoro::Task<QList<QHostAddress>> {
        const QHostAddress here(QStringLiteral("127.0.0.1"));
        co_return ++*asked == 1 ? QList<QHostAddress>{here} : QList<QHostAddress>{here, QHostAddress(QStringLiteral("192.0.2.7"))};
    };
    auto onDevice = std::make_shared<SystemOnDeviceAvailability>(setting, sharedNetworkSession(), rebinding);
    ww::LiveCorrectorFactory factory([] { return QStringLiteral("en"); }, onDevice);
    const QByteArray models = R"({"data":[{"id":"gemma3:4b"}]})";
    server.setDefaultReply(test::ScriptedReply::json(200, models));
    const auto chats = [&] {
        const QList<test::RecordedRequest> requests = server.requests();
        return std::count_if(requests.begin(), requests.end(),
                             [](const test::RecordedRequest &r) { return r.path() == "/v1/chat/completions"; });
    };

    // As the Providers tab looks and shows it: the text stays on this computer.
    EXPECT_EQ(runToCompletion(onDevice->refresh(), std::chrono::seconds(15)), OnDeviceStatus::available());
    onDevice->markShown();
    EXPECT_FALSE(onDevice->leavesThisComputer());

    QSignalSpy answered(onDevice->answers().get(), &OnDeviceAnswers::answered);
    try {
        runToCompletion(factory.makeCorrector(Provider::apple, QString())->correct(kInput, Models::onDeviceModel()),
                        std::chrono::seconds(15));
        ADD_FAILURE() << "the text went to another computer";
    } catch (const CorrectionError &error) {
        EXPECT_EQ(error.retryKind(), RetryKind::invalidRequest);
    }
    EXPECT_EQ(chats(), 0);
    EXPECT_TRUE(onDevice->leavesThisComputer()) << "the warning shows";
    EXPECT_FALSE(onDevice->toldLeavesThisComputer());
    EXPECT_GE(answered.count(), 1);

    // The same again before the user has seen the warning.
    EXPECT_THROW(runToCompletion(factory.makeCorrector(Provider::apple, QString())->correct(kInput, Models::onDeviceModel()),
                                 std::chrono::seconds(15)),
                 CorrectionError);
    EXPECT_EQ(chats(), 0);

    // Shown the warning, the user may send it there.
    onDevice->markShown();
    EXPECT_TRUE(onDevice->toldLeavesThisComputer());
    server.enqueue("/v1/chat/completions", test::ScriptedReply::json(200, test::chatReply(QStringLiteral("This is right."))));
    const CorrectionOutput output = runToCompletion(
        factory.makeCorrector(Provider::apple, QString())->correct(kInput, Models::onDeviceModel()), std::chrono::seconds(15));
    EXPECT_EQ(output.text, QStringLiteral("This is right."));
    EXPECT_EQ(chats(), 1);
    EXPECT_EQ(server.requests().back().header("Host"), QStringLiteral("rebind.test:%1").arg(server.port()).toLatin1());
}

// A password in the address is never part of what a failure says.
TEST_F(LiveCorrectorFactory, OnDeviceFailureNeverNamesThePasswordOfTheAddress)
{
    test::RefusedPort refused;
    auto setting = std::make_shared<FixedLocalModelSetting>();
    setting->address = QStringLiteral("http://user:secret@127.0.0.1:%1/v1").arg(refused.url({}).port());
    ww::LiveCorrectorFactory factory([] { return QStringLiteral("en"); },
                                     std::make_shared<SystemOnDeviceAvailability>(setting, sharedNetworkSession()));
    try {
        runToCompletion(factory.makeCorrector(Provider::apple, QString())->correct(kInput, Models::onDeviceModel()),
                        std::chrono::seconds(15));
        FAIL() << "no error";
    } catch (const CorrectionError &error) {
        EXPECT_FALSE(error.message().contains(QStringLiteral("secret"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(refused.url(QStringLiteral("/v1")).toString()));
    }
}

} // namespace
