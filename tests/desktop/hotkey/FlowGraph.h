#pragma once

#include "app/services/keys/KeychainStore.h"
#include "app/program/DesktopCorrectionGraph.h"
#include "app/services/ondevice/SystemOnDeviceAvailability.h"
#include "app/shell/windows/ProgramServices.h"
#include "core/providers/HttpExchange.h"
#include "core/async/RunToCompletion.h"
#include "core/json/Json.h"
#include "platform/linux/atspi/FocusTracker.h"
#include "platform/linux/secret/SecretServiceKeychain.h"
#include "platform/linux/shortcut/X11GlobalShortcuts.h"
#include "tests/desktop/atspi/TextTarget.h"
#include "tests/desktop/x11/X11TestSupport.h"
#include "tests/support/fakes/RecordingHotkeyLogger.h"
#include "tests/support/fixtures/ServerCorrectors.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <functional>

namespace ww::test {

inline constexpr int deadlineMs = 15'000;
inline const QString shown = QStringLiteral("fix teh text");

// The usage entries in the usage file of `folder`; none when there is no file.
inline Json usageHistoryIn(const QString &folder)
{
    QFile file(folder + QStringLiteral("/usage-history.json"));
    if (!file.open(QIODevice::ReadOnly))
        return Json::array();
    return json::parse(file.readAll());
}

// The server's correctors, telling `onCorrect` when a correction starts and `onAnswer` when it has
// the engine's answer.
class ObservedCorrectors final : public CorrectorMaking {
public:
    explicit ObservedCorrectors(std::shared_ptr<CorrectorMaking> inner) : inner_(std::move(inner)) {}
    std::function<void()> onCorrect = [] {};
    std::function<void()> onAnswer = [] {};

    std::shared_ptr<TextCorrecting> makeCorrector(Provider provider, const QString &apiKey) override
    {
        return std::make_shared<Observed>(inner_->makeCorrector(provider, apiKey), this);
    }

private:
    class Observed final : public TextCorrecting {
    public:
        Observed(std::shared_ptr<TextCorrecting> inner, ObservedCorrectors *owner) : inner_(std::move(inner)), owner_(owner) {}
        QCoro::Task<CorrectionOutput> correct(CorrectionInput input, ModelInfo model, CancellationToken cancel) override
        {
            owner_->onCorrect();
            return observe(inner_, owner_, std::move(input), std::move(model), std::move(cancel));
        }

    private:
        static QCoro::Task<CorrectionOutput> observe(std::shared_ptr<TextCorrecting> inner, ObservedCorrectors *owner,
                                                     CorrectionInput input, ModelInfo model, CancellationToken cancel)
        {
            CorrectionOutput output = co_await inner->correct(std::move(input), std::move(model), std::move(cancel));
            owner->onAnswer();
            co_return output;
        }
        std::shared_ptr<TextCorrecting> inner_;
        ObservedCorrectors *owner_;
    };
    std::shared_ptr<CorrectorMaking> inner_;
};

// The program's correction graph over a local model server and files in a temporary folder; the
// shortcut starts a correction in a task of its own.
struct Graph {
    LeftoverWorkEnds leftovers; // after the graph
    LocalHttpServer server;
    TemporarySettings files;
    std::shared_ptr<SettingsStore> settings =
        std::make_shared<SettingsStore>(files.folder.filePath(QStringLiteral("settings.json")));
    FocusTracker tracker; // the test's own view of the focused fields
    // The model on this computer, served by the same server at the settings' address.
    std::shared_ptr<SystemOnDeviceAvailability> onDevice =
        std::make_shared<SystemOnDeviceAvailability>(settings, sharedNetworkSession());
    std::shared_ptr<ObservedCorrectors> correctors =
        std::make_shared<ObservedCorrectors>(std::make_shared<ServerCorrectors>(server, onDevice));
    std::shared_ptr<RecordingHotkeyLogger> logger = std::make_shared<RecordingHotkeyLogger>();
    std::shared_ptr<SecretServiceKeychain> keychain = std::make_shared<SecretServiceKeychain>();
    KeychainStore keys{keychain};
    X11GlobalShortcuts shortcuts{settings->defaults()};
    std::shared_ptr<X11Clipboard> clipboard = std::make_shared<X11Clipboard>();
    ProgramServices services{{.settings = settings,
                              .keychain = keychain,
                              .clipboard = clipboard,
                              .dataDirectory = files.folder.path(),
                              .correctors = correctors,
                              .onDevice = onDevice}};
    DesktopCorrectionGraph graph{{.settings = settings,
                                  .logger = logger,
                                  .clipboard = clipboard,
                                  .shortcuts = shortcuts,
                                  .job = services.job,
                                  .sound = services.sound},
                                 Localizer(QStringLiteral("en"), {}),
                                 {}};
    HotkeyCoordinator &coordinator = graph.coordinator();
    IndicatorPanel *indicator = &graph.indicator();

    // `withKey`: an OpenAI key is stored; else none at all.
    explicit Graph(bool withKey = true)
    {
        if (withKey)
            runToCompletion(keys.saveKeys({{Provider::openai, QStringLiteral("sk-desktop")}}));
        else
            runToCompletion(keys.deleteKeys());
        settings->setLocalModelAddress(server.url(QStringLiteral("/v1")).toString());
        settings->setIndicatorStyle(IndicatorStyle::card); // the style that offers Undo
        settings->setKeepCorrectionOnClipboard(false); // so the user's clipboard is left as it was
    }

    // Starts the target (unless it runs) showing `shown` in `field` with "teh" selected, in front, seen by the tracker.
    bool showInFront(TextTarget &target, const QString &field, bool exposed = true)
    {
        if ((target.pid() == 0 && !target.start()) || !target.show(field, shown, QStringLiteral("teh")) ||
            !activateWindowOf(target.pid()))
            return false;
        return !exposed || trackerSeesSelection(tracker, target, QStringLiteral("teh"), deadlineMs);
    }

    static void pressShortcut()
    {
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+bracketright")});
    }

    bool idleWith(const std::function<bool(const IndicatorState &)> &state)
    {
        return QTest::qWaitFor(
            [&] { return !coordinator.isRunning() && indicator->state() && state(*indicator->state()); }, deadlineMs);
    }

    Json usageHistory() const { return usageHistoryIn(files.folder.path()); }
};

} // namespace ww::test
