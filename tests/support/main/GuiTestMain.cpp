// GoogleTest main for test programs that show widgets or talk to the X server: a QApplication on
// the platform the environment names (offscreen for widget tests, xcb on the test desktop).
#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
