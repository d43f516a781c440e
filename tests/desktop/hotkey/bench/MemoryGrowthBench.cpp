// The running program's resident memory over a long run of corrections: the program (the flow
// probe, the program with its correctors sent to a local model server that answers at once) corrects
// the selection of a Qt field on a Services request, again and again. Prints its RSS and the
// anonymous part of it after a warm-up, when the usage history has filled up to its 1,000 entries,
// and every 500 corrections after, up to the count given (5,000 by default). A second argument names
// a program to run the probe under (a heap profiler); the figures are then that program's. Run inside
// tests/desktop/with-desktop (scripts/bench-memory does).
#include "app/services/keys/KeychainStore.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/dbus/ServicesBus.h"
#include "platform/linux/secret/SecretServiceKeychain.h"
#include "tests/desktop/hotkey/FlowGraph.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>

#include <cstdio>

using namespace ww;
using namespace ww::test;

namespace {

constexpr int warmUp = 20;
constexpr int historyLimit = 1000;

// The field `name` (VmRSS, RssAnon) of `pid`'s status in kB; -1 when it cannot be read.
long statusKb(qint64 pid, QByteArrayView name)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name) && line.mid(name.size()).startsWith(':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool requestCorrection()
{
    QDBusMessage call = QDBusMessage::createMethodCall(ServicesBus::serviceName, ServicesBus::objectPath,
                                                       QStringLiteral("org.wordwarden.Wordwarden.Services"),
                                                       QStringLiteral("Correct"));
    call << QStringLiteral("teh") << QStringLiteral("grammar");
    return QDBusConnection::sessionBus().call(call, QDBus::Block, deadlineMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int corrections = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    if (corrections < historyLimit + warmUp) {
        std::fprintf(stderr, "usage: wordwarden_memory_bench [corrections, at least %d] [wrapper]\n",
                     historyLimit + warmUp);
        return 2;
    }

    LocalHttpServer server;
    server.setDefaultReply(ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
    runToCompletion(KeychainStore(std::make_shared<SecretServiceKeychain>()).saveKeys({{Provider::openai, QStringLiteral("sk-memory")}}));
    FocusTracker tracker;
    TextTarget target(TextTarget::Toolkit::qt);
    if (!target.start()) {
        std::fprintf(stderr, "the target did not start\n");
        return 1;
    }
    QStringList command{QStringLiteral(WORDWARDEN_FLOW_PROBE), server.url().toString()};
    if (argc > 2)
        command.prepend(QString::fromLocal8Bit(argv[2]));
    TargetProcess program(command.takeFirst(), command);
    if (!program.waitForLine(QStringLiteral("launched"), 4 * deadlineMs)) { // a profiler slows the start
        std::fprintf(stderr, "the program did not launch\n");
        return 1;
    }

    std::printf("%-44s %8s %11s\n", "after corrections", "RSS", "anonymous");
    const auto report = [&](const char *what, int done) {
        std::printf("%-28s %6d      %6.1f MB %8.1f MB\n", what, done,
                    static_cast<double>(statusKb(program.pid(), "VmRSS")) / 1024,
                    static_cast<double>(statusKb(program.pid(), "RssAnon")) / 1024);
        std::fflush(stdout);
    };
    report("launched", 0);
    for (int run = 1; run <= corrections; ++run) {
        if (!target.show(QStringLiteral("line"), shown, QStringLiteral("teh")) || !activateWindowOf(target.pid()) ||
            !trackerSeesSelection(tracker, target, QStringLiteral("teh"), deadlineMs)) {
            std::fprintf(stderr, "run %d: the target did not come up with its selection\n", run);
            return 1;
        }
        if (!requestCorrection() || !program.waitForLine(QStringLiteral("indicator done replaced"), deadlineMs) ||
            !target.waitForText(QStringLiteral("line"), QStringLiteral("fix the text"), deadlineMs)) {
            std::fprintf(stderr, "run %d did not end with the text replaced\n", run);
            return 1;
        }
        if (run == warmUp)
            report("warmed up", run);
        else if (run == historyLimit)
            report("usage history full", run);
        else if (run > historyLimit && run % 500 == 0)
            report("", run);
    }
    return 0;
}
