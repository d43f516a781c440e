// The program's entry: a command for the copy that runs, or a start while a copy runs hands over to
// it; otherwise the program on this desktop.
#include "app/main/StartCommand.h"
#include "app/program/Program.h"
#include "app/widgets/AccessibleInterfaces.h"
#include "app/widgets/ReadablePlaceholders.h"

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
    // Qt asks whether accessibility is on once, at start, and never again: turned on later (setup's
    // button does), it would leave this program's windows off the bus until a restart.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication application(argc, argv);
    if (ww::handOverToRunningCopy())
        return 0;
    ww::identifyProgram();
    ww::installAccessibleInterfaces();
    ww::keepPlaceholdersReadable();
    ww::keepHeapCompact();
    ww::Program program;
    return program.run();
}
