// The program's entry: a start while a copy runs hands over to it; otherwise the application with
// its delegate over this desktop's pieces.
#include "app/program/DesktopSeams.h"
#include "app/program/HandOver.h"
#include "app/shell/WordwardenApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Global shortcuts, synthetic keys and the active window need X11 (XWayland under Wayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    if (ww::handOverToRunningCopy())
        return 0;
    ww::identifyProgram();
    ww::WordwardenApp app(ww::desktopSeams());
    return app.run();
}
