// The program as it runs on the desktop, with a stand-in for the coordinator, which is not built
// into it yet: it prints each Services request it gets. It prints how its Services registration
// went once launching has finished.
#include "app/program/DesktopSeams.h"
#include "app/shell/WordwardenApp.h"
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

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    identifyProgram();
    keepHeapCompact();
    AppDelegate::Seams seams = desktopSeams();
    seams.buildCorrectionGraph = [](AppDelegate &) {
        auto graph = std::make_shared<test::FakeCorrectionGraph>();
        graph->onRequest = [](const test::FakeCorrectionGraph::Request &request) {
            say(QStringLiteral("request %1 %2").arg(rawValue(request.style), request.text));
        };
        return graph;
    };

    WordwardenApp app(std::move(seams));
    app.scheduleLaunch();
    QTimer::singleShot(0, [&app] {
        say(QStringLiteral("services %1").arg(registrationName(app.appDelegate().servicesRegistration())));
    });
    return QApplication::exec();
}
