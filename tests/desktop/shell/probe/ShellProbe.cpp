// The program as it runs on the desktop, with a stand-in for the correction graph that prints each
// Services request it gets. It prints how its Services registration
// went once launching has finished.
#include "app/program/Program.h"
#include "tests/support/fakes/FakeCorrectionGraph.h"

#include <QApplication>
#include <QTimer>

#include <iostream>

using namespace ww;

namespace {

void say(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

const char *registrationName(std::optional<ServicesRegistration> registration)
{
    switch (registration.value_or(ServicesRegistration::busUnavailable)) {
    case ServicesRegistration::registered:
        return "registered";
    case ServicesRegistration::nameTaken:
        return "nameTaken";
    case ServicesRegistration::busUnavailable:
        break;
    }
    return "busUnavailable";
}

class ShellProbe final : public Program {
protected:
    std::shared_ptr<CorrectionGraph> correctionGraph() override
    {
        auto graph = std::make_shared<test::FakeCorrectionGraph>();
        graph->onRequest = [](const test::FakeCorrectionGraph::Request &request) {
            // A long text by its length only: a test sends tens of megabytes.
            const QString text = request.text.size() > 1000 ? QStringLiteral("<%1 units>").arg(request.text.size()) : request.text;
            say(QStringLiteral("request %1 %2").arg(rawValue(request.style), text));
        };
        return graph;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    identifyProgram();
    keepHeapCompact();
    ShellProbe app;
    app.scheduleLaunch();
    QTimer::singleShot(0, [&app] {
        say(QStringLiteral("services %1").arg(registrationName(app.shell().servicesRegistration())));
    });
    return QApplication::exec();
}
