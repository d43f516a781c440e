// The program as it runs on the desktop, with a stand-in for the parts that are not built into it
// yet: a coordinator that prints each Services request it gets, and an editor window that prints
// when it is shown. It prints how its Services registration went once launching has finished.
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

class PrintingEditor final : public EditorWindowControlling {
public:
    QWidget *window() const override { return &window_; }
    void applyLanguage(const Localizer &) override {}
    void showReview(const CorrectionReview &) override {}
    void reload() override { say(QStringLiteral("editor shown")); }

private:
    mutable QWidget window_;
};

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
    AppDelegate::Seams seams = desktopSeams();
    seams.buildCorrectionGraph = [](AppDelegate &) {
        auto graph = std::make_shared<test::FakeCorrectionGraph>();
        graph->onRequest = [](const test::FakeCorrectionGraph::Request &request) {
            say(QStringLiteral("request %1 %2").arg(rawValue(request.style), request.text));
        };
        return graph;
    };
    seams.makeMainWindowController = [](AppDelegate &) { return std::make_unique<PrintingEditor>(); };

    WordwardenApp app(std::move(seams));
    app.scheduleLaunch();
    QTimer::singleShot(0, [&app] {
        say(QStringLiteral("services %1").arg(registrationName(app.appDelegate().servicesRegistration())));
    });
    return QApplication::exec();
}
