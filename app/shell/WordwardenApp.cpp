#include "app/shell/WordwardenApp.h"

#include <QApplication>
#include <QTimer>

namespace ww {

WordwardenApp::WordwardenApp(AppShell::Parts parts) : shell_(std::make_unique<AppShell>(std::move(parts))) {}

WordwardenApp::~WordwardenApp() = default;

void WordwardenApp::scheduleLaunch()
{
    QTimer::singleShot(0, shell_.get(), [shell = shell_.get()] { shell->launch(); });
}

int WordwardenApp::run()
{
    scheduleLaunch();
    const int code = QApplication::exec();
    // What the windows left running (a key read the editor began) is cancelled as they go and ends
    // on these last turns of the loop, not as a frame left behind at exit.
    shell_->closeWindowsForExit();
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    return code;
}

} // namespace ww
