// The program's entry: the application with its delegate over this desktop's pieces, or a command
// for the copy that runs.
#include "app/main/StartCommand.h"
#include "app/program/DesktopSeams.h"
#include "app/shell/WordwardenApp.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char **argv)
{
    switch (ww::startCommand(QStringList(argv, argv + argc))) {
    case ww::StartCommand::correctSelection: {
        // No display needed: the desktop's shortcut service runs this.
        QCoreApplication command(argc, argv);
        return ww::correctSelectionInRunningCopy();
    }
    case ww::StartCommand::run:
        break;
    }
    // Global shortcuts, synthetic keys and the active window need X11 (XWayland under Wayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    ww::identifyProgram();
    ww::WordwardenApp app(ww::desktopSeams());
    return app.run();
}
