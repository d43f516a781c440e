// The hotkey flow's overhead on the test desktop, against a local model server that answers at
// once, over 20 corrections of a Qt field (after one warm-up). Measured: from the shortcut's press
// reaching the program to the request at the server, and from the server's answer to the corrected
// text confirmed in the field; and, inside those, the flow's own work beside the engine's call (its
// prompt, the HTTP exchange and the answer's checks). The in-place road has no prescribed wait, so
// nothing is subtracted. Run inside tests/desktop/with-desktop (scripts/bench-flow does).
#include "tests/desktop/hotkey/FlowGraph.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

using namespace ww;
using namespace ww::test;

namespace {

constexpr int runs = 20;

struct Series {
    const char *name;
    std::vector<double> values = {};

    void print() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const double median = (sorted[(sorted.size() - 1) / 2] + sorted[sorted.size() / 2]) / 2;
        std::printf("%-44s median %6.1f ms  (min %.1f, max %.1f)\n", name, median, sorted.front(), sorted.back());
    }
};

// Runs the event loop until `done`. QTest::qWaitFor sleeps 10 ms between its turns of the loop, and
// every step the flow takes through the loop (a socket ready, a reply from the network thread) would
// wait out that sleep; the program itself blocks in the loop and wakes at once.
bool runLoopUntil(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check; // only looks at `done`; what the flow waits for wakes the loop by itself
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    Graph g;
    QElapsedTimer clock;
    clock.start();
    const auto now = [&] { return static_cast<double>(clock.nsecsElapsed()) / 1e6; };
    double pressed = -1, corrects = -1, requested = -1, answered = -1, written = -1;
    // The press as the coordinator receives it, and the write-back as it confirms it.
    g.logger->onLog = [&](const HotkeyLogEvent &event) {
        if (std::holds_alternative<HotkeyLog::HotkeyReceived>(event))
            pressed = now();
        else if (std::holds_alternative<HotkeyLog::PasteOutcomeEvent>(event))
            written = now();
    };
    g.correctors->onCorrect = [&] { corrects = now(); };
    g.correctors->onAnswer = [&] { answered = now(); };
    QObject::connect(&g.server, &LocalHttpServer::requestReceived, [&] { requested = now(); });

    TextTarget target(TextTarget::Toolkit::qt);
    Series toRequest{"press -> request at the server"}, toField{"answer -> text in the field"};
    Series before{"  the flow's own: press -> engine called"}, after{"  the flow's own: engine answered -> field"};
    Series exchange{"  the engine's call (prompt, HTTP, checks)"}, own{"the flow's own work in all"};
    Series overhead{"overhead in all: the two above the line"};
    for (int run = 0; run <= runs; ++run) {
        g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
        if (!g.showInFront(target, QStringLiteral("line"))) {
            std::fprintf(stderr, "the target did not come up with its selection\n");
            return 1;
        }
        pressed = corrects = requested = answered = written = -1;
        Graph::pressShortcut();
        if (!runLoopUntil([&] { return written >= 0 && !g.coordinator.isRunning(); }, deadlineMs) || requested < 0) {
            std::fprintf(stderr, "run %d did not end with the text written\n", run);
            return 1;
        }
        if (run == 0)
            continue; // warms up the connection and the caches
        toRequest.values.push_back(requested - pressed);
        toField.values.push_back(written - requested); // the server answers as the request arrives
        before.values.push_back(corrects - pressed);
        after.values.push_back(written - answered);
        exchange.values.push_back(answered - corrects);
        own.values.push_back(corrects - pressed + written - answered);
        overhead.values.push_back(requested - pressed + written - requested);
    }
    std::printf("%d corrections of a Qt field in place, after one warm-up\n", runs);
    for (const Series *series : {&toRequest, &toField, &overhead, &before, &after, &exchange, &own})
        series->print();
    return 0;
}
