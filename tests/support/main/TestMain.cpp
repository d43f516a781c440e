// GoogleTest main for every test program: creates the Qt application object first, so event
// loops, timers, sockets and queued calls work inside the tests.
#include <QCoreApplication>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // What a test's objects left running was cancelled as they went: it ends on these last turns
    // of the loop, not as a frame left behind at exit.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    return result;
}
