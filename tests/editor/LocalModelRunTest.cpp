// The editor window's run on the model on this computer: a local model server and no key at all.
#include "app/services/correction/LiveCorrectorFactory.h"
#include "app/services/ondevice/SystemOnDeviceAvailability.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Models.h"
#include "core/providers/HttpExchange.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/NetworkFixture.h"
#include "tests/support/fixtures/RefusedPort.h"
#include "tests/support/fixtures/ServerCorrectors.h"
#include "tests/support/fakes/FixedLocalModelSetting.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace ww;
using namespace ww::test;

namespace {

class EditorOnLocalModel : public NetworkFixture {
protected:
    EditorFixture f;
    LocalHttpServer server;
    std::shared_ptr<FixedLocalModelSetting> setting = std::make_shared<FixedLocalModelSetting>();
    std::shared_ptr<SystemOnDeviceAvailability> onDevice;
    std::unique_ptr<MainViewModel> model;

    EditorOnLocalModel()
    {
        setting->address = server.url(QStringLiteral("/v1")).toString();
        onDevice = std::make_shared<SystemOnDeviceAvailability>(setting, sharedNetworkSession());
        f.settings->storedOnDevice = true;
        MainDependencies deps = f.deps();
        deps.job = std::make_shared<const CorrectionJob>(CorrectionJob::Services{
            .correctors = std::make_shared<LiveCorrectorFactory>([] { return QStringLiteral("en"); }, onDevice),
            .keys = f.keys, // none stored
            .settings = f.settings,
            .onDevice = onDevice,
            .usage = f.usage,
            .now = [this] { return f.clock; },
        });
        model = std::make_unique<MainViewModel>(std::move(deps));
    }

    void serveModels() { server.enqueue("/v1/models", ScriptedReply::json(200, R"({"data":[{"id":"gemma3:4b"}]})")); }
};

TEST_F(EditorOnLocalModel, ListsItOnceTheServerAnswersAndCorrectsWithoutKey)
{
    serveModels();
    model->reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->availableModels().empty(); }, 15000));
    ASSERT_EQ(model->availableModels().size(), 1u);
    EXPECT_EQ(model->availableModels()[0].id, Models::onDeviceModel().id);
    EXPECT_EQ(model->modelId(), Models::onDeviceModel().id); // no key: it became the default

    serveModels(); // asked by the run before it corrects, and by the provider
    serveModels();
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("Ths is fine."))));
    model->setInput(QStringLiteral("Ths is fine"));
    runToCompletion(model->correct(), 15s);
    EXPECT_EQ(model->error(), std::nullopt);
    ASSERT_TRUE(model->review());
    ASSERT_TRUE(model->lastRun());
    EXPECT_EQ(model->lastRun()->modelId, QStringLiteral("gemma3:4b")); // the review names the server's model
    ASSERT_EQ(f.usage->entries.size(), 1u);
    EXPECT_EQ(f.usage->entries[0].provider, Provider::apple);
    EXPECT_EQ(f.usage->entries[0].model, QStringLiteral("gemma3:4b"));
    EXPECT_TRUE(f.usage->entries[0].success);
    EXPECT_FALSE(server.requests().back().header("Authorization"));
}

// A server that cannot be used says why, as Settings does, and the history keeps it as a failure;
// the picker still names the model.
TEST_F(EditorOnLocalModel, AServerThatCannotBeUsedSaysWhyAndIsRecorded)
{
    f.settings->storedModel = Models::onDeviceModel().id; // switched on and chosen
    const QString answering = setting->address;
    RefusedPort refused;
    const QByteArray oversized = "{\"data\":[{\"id\":\"" + QByteArray(1024 * 1024 + 1, 'a') + "\"}]}";
    const struct {
        const char *name;
        QString address;
        std::optional<ScriptedReply> reply;
        OnDeviceUnavailableReason reason;
        QString named; // the address as the text names it, when not as typed
    } cases[] = {
        {"no server", refused.url(QStringLiteral("/v1")).toString(), std::nullopt, OnDeviceUnavailableReason::notEnabled},
        {"no server, a password in the address", QStringLiteral("http://user:secret@127.0.0.1:%1/v1").arg(refused.url({}).port()),
         std::nullopt, OnDeviceUnavailableReason::notEnabled, refused.url(QStringLiteral("/v1")).toString()},
        {"a name that resolves to nothing", QStringLiteral("http://nowhere.invalid:11434/v1"), std::nullopt,
         OnDeviceUnavailableReason::nameNotResolved},
        {"no model", answering, ScriptedReply::json(200, R"({"data":[]})"), OnDeviceUnavailableReason::modelNotReady},
        {"invalid JSON", answering, ScriptedReply::json(200, "{\"data\":["), OnDeviceUnavailableReason::unsupported},
        {"authentication asked", answering, ScriptedReply::json(401, R"({"error":"unauthorized"})"),
         OnDeviceUnavailableReason::unsupported},
        {"list over the bound", answering, ScriptedReply::json(200, oversized), OnDeviceUnavailableReason::unsupported},
        {"redirect loop", answering, ScriptedReply::text(302, "").withHeader("Location", "/v1/models"),
         OnDeviceUnavailableReason::unsupported},
        {"not an address", QStringLiteral("javascript:alert(1)"), std::nullopt, OnDeviceUnavailableReason::notAnAddress},
    };
    model->setInput(QStringLiteral("Ths is fine"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setting->address = c.address;
        server.setDefaultReply(c.reply);
        f.usage->entries.clear();
        model->reload();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->availableModels().empty(); }, 15000));
        EXPECT_EQ(model->modelId(), Models::onDeviceModel().id);
        ASSERT_EQ(model->availableModels().size(), 1u); // the picker names it
        EXPECT_EQ(model->availableModels()[0].id, Models::onDeviceModel().id);

        runToCompletion(model->correct(), 15s);
        const QString said = model->strings().onDeviceUnavailable(c.reason, c.named.isEmpty() ? c.address : c.named);
        EXPECT_EQ(model->error(), said);
        ASSERT_EQ(f.usage->entries.size(), 1u);
        const UsageEntry &entry = f.usage->entries[0];
        EXPECT_FALSE(entry.success);
        EXPECT_EQ(entry.provider, Provider::apple);
        EXPECT_EQ(entry.model, Models::onDeviceModel().id);
        EXPECT_EQ(entry.error, said);
        EXPECT_FALSE(said.contains(QStringLiteral("Ths is fine")));
        EXPECT_FALSE(entry.error.value_or(QString()).contains(QStringLiteral("secret")));
    }
    EXPECT_TRUE(std::none_of(server.requests().begin(), server.requests().end(),
                             [](const RecordedRequest &r) { return r.path() == "/v1/chat/completions"; }));
}

} // namespace
