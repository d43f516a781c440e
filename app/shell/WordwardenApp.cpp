#include "app/shell/WordwardenApp.h"

#include <QApplication>
#include <QTimer>

namespace ww {

WordwardenApp::WordwardenApp(AppDelegate::Parts parts) : appDelegate_(std::make_unique<AppDelegate>(std::move(parts))) {}

WordwardenApp::~WordwardenApp() = default;

void WordwardenApp::scheduleLaunch()
{
    QTimer::singleShot(0, appDelegate_.get(), [delegate = appDelegate_.get()] { delegate->applicationDidFinishLaunching(); });
}

int WordwardenApp::run()
{
    scheduleLaunch();
    return QApplication::exec();
}

} // namespace ww
