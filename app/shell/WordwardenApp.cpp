#include "app/shell/WordwardenApp.h"

#include <QApplication>
#include <QTimer>

namespace ww {

WordwardenApp::WordwardenApp(AppDelegate::Seams seams)
    : appDelegate_(std::make_unique<AppDelegate>(std::move(seams))), commandHolder_(std::make_unique<QWidget>()),
      settingsCommand_(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), commandHolder_.get()))
{
    settingsCommand_->setContext(Qt::ApplicationShortcut);
    QObject::connect(settingsCommand_, &QShortcut::activated, appDelegate_.get(),
                     [delegate = appDelegate_.get()] { delegate->showSettingsWindow(); });
}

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
