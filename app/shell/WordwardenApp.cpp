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
    return QApplication::exec();
}

} // namespace ww
