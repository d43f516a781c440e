// GoogleTest main for test programs that show widgets or talk to the X server: a QApplication on
// the platform the environment names (offscreen for widget tests, xcb on the test desktop), with the
// program's own accessible interfaces.
#include "app/widgets/AccessibleInterfaces.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ww::installAccessibleInterfaces(); // as the program does
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
