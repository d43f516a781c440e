// The program as it runs on the desktop, its correctors sending to the model server named by the
// first argument instead of the public services. Prints "launched" once launching has finished.
#include "app/program/CorrectionGraphBuilder.h"
#include "app/program/DesktopSeams.h"
#include "app/shell/WordwardenApp.h"
#include "tests/support/fixtures/ServerCorrectors.h"

#include <QApplication>
#include <QTimer>

#include <iostream>

using namespace ww;

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    identifyProgram();
    if (argc < 2) {
        std::cerr << "usage: wordwarden_flow_probe <model server URL>" << std::endl;
        return 2;
    }
    const QUrl server(QString::fromLocal8Bit(argv[1]));
    AppDelegate::Seams seams = desktopSeams();
    seams.buildCorrectionGraph = [server](AppDelegate &delegate) {
        DesktopGraphOptions options;
        options.correctors = std::make_shared<test::ServerCorrectors>(server);
        return buildCorrectionGraph(delegate, std::move(options));
    };
    WordwardenApp app(std::move(seams));
    app.scheduleLaunch();
    QTimer::singleShot(0, [] { std::cout << "launched" << std::endl; });
    return QApplication::exec();
}
