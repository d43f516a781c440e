// The program's entry: the application with its delegate over this desktop's pieces.
#include "app/program/DesktopSeams.h"
#include "app/shell/WordwardenApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Global shortcuts, synthetic keys and the active window need X11 (XWayland under Wayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    ww::identifyProgram();
    ww::keepHeapCompact();
    ww::WordwardenApp app(ww::desktopSeams());
    return app.run();
}
