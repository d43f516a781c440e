// GoogleTest main for test programs that show widgets or talk to the X server: a QApplication on
// the platform the environment names (offscreen for widget tests, xcb on the test desktop).
#include <QApplication>

#include <gmock/gmock.h>

// libxkbcommon-x11 hands strndup() atom names that are not NUL-terminated, reading no further than the
// length it gives; the strict string checks of the sanitizer count that as an overflow when Qt's xcb
// platform starts. The report is about that library only, so it alone is exempt.
extern "C" const char *__asan_default_suppressions()
{
    return "interceptor_via_lib:libxkbcommon-x11.so\n";
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
