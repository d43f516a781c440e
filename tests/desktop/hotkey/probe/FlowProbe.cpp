// The program as it runs on the desktop, its correctors sending to the model server named by the
// first argument instead of the public services, and its correction deadline of the second
// argument's milliseconds when given. Prints "launched" once launching has finished and
// then, a line each, what the correction flow tells the user: "log <category> <text>",
// "sound <event>" and "indicator <state>".
#include "app/services/correction/SleepingDeadline.h"
#include "app/program/Program.h"
#include "tests/support/fixtures/ServerCorrectors.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdlib>
#include <iostream>

using namespace ww;

namespace {

void say(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

// Hands every event on to the program's own logger.
class ReportingLogger final : public HotkeyLogging {
public:
    explicit ReportingLogger(HotkeyLogging &logger) : logger_(logger) {}
    void log(const HotkeyLogEvent &event) override
    {
        logger_.log(event);
        const LogLine line = logLine(event);
        say(QStringLiteral("log %1 %2").arg(rawValue(line.category), line.text));
    }

private:
    HotkeyLogging &logger_;
};

// Plays through the program's own sound service.
class ReportingSounds final : public SoundPlaying {
public:
    explicit ReportingSounds(std::shared_ptr<SoundPlaying> sounds) : sounds_(std::move(sounds)) {}
    void play(SoundEvent event) override
    {
        say(QStringLiteral("sound ") + rawValue(event));
        sounds_->play(event);
    }

private:
    std::shared_ptr<SoundPlaying> sounds_;
};

QString describe(const IndicatorState &state)
{
    if (const auto *working = std::get_if<Indicator::Working>(&state))
        return QStringLiteral("working %1 / %2").arg(working->model, working->style);
    if (const auto *done = std::get_if<Indicator::Done>(&state)) {
        static const char *const kinds[] = {"replaced", "copied", "unchanged", "restored"};
        return QStringLiteral("done %1 edits=%2 undo=%3")
            .arg(QLatin1String(kinds[static_cast<int>(done->kind)]))
            .arg(done->edits)
            .arg(done->canUndo ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    const auto &failed = std::get<Indicator::Failed>(state);
    QString action = QStringLiteral("none");
    if (failed.action)
        action = *failed.action == IndicatorAction::openSettings ? QStringLiteral("openSettings")
                                                                 : QStringLiteral("openSystemSettings");
    return QStringLiteral("failed %1 %2").arg(action, failed.message);
}

// Each state the indicator shows comes in a view of its own, added to the indicator's window.
class IndicatorReporter final : public QObject {
public:
    explicit IndicatorReporter(IndicatorPanel &panel) : QObject(&panel), panel_(panel)
    {
        panel.window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished && panel_.state())
            say(QStringLiteral("indicator ") + describe(*panel_.state()));
        return false;
    }

private:
    IndicatorPanel &panel_;
};

// The program with its correctors sent to `server` and the flow's logger, sounds and indicator reported.
class FlowProbe final : public Program {
public:
    // The test desktop has no tray; the flow's tests want no editor window opening for it.
    FlowProbe(QUrl server, std::shared_ptr<CorrectionDeadline> deadline)
        : Program([] { return true; }, std::make_shared<test::ServerCorrectors>(std::move(server))),
          deadline_(std::move(deadline))
    {
    }

protected:
    std::shared_ptr<CorrectionGraph> correctionGraph() override
    {
        CorrectionGraphStandIns standIns;
        standIns.sound = std::make_shared<ReportingSounds>(services().sound);
        standIns.deadline = deadline_;
        standIns.logger = std::make_shared<ReportingLogger>(shell().logger());
        auto graph = desktopCorrectionGraph(std::move(standIns));
        new IndicatorReporter(graph->indicator());
        return graph;
    }

private:
    std::shared_ptr<CorrectionDeadline> deadline_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    identifyProgram();
    keepHeapCompact();
    if (argc < 2) {
        std::cerr << "usage: wordwarden_flow_probe <model server URL> [deadline ms]" << std::endl;
        return 2;
    }
    const QUrl server(QString::fromLocal8Bit(argv[1]));
    std::shared_ptr<CorrectionDeadline> deadline;
    if (argc > 2)
        deadline = std::make_shared<SleepingDeadline>(std::chrono::milliseconds(std::atoi(argv[2])));
    FlowProbe program(server, deadline);
    program.scheduleLaunch();
    QTimer::singleShot(0, [] { std::cout << "launched" << std::endl; });
    return QApplication::exec();
}
