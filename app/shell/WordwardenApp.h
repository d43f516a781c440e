#pragma once

#include "app/shell/AppDelegate.h"

#include <QShortcut>
#include <QWidget>

#include <memory>

namespace ww {

// The application: one AppDelegate, launched once the event loop runs, and the settings command
// (Ctrl+,), which opens the settings window from any window of the program.
class WordwardenApp final {
public:
    explicit WordwardenApp(AppDelegate::Seams seams);
    ~WordwardenApp();

    AppDelegate &appDelegate() const { return *appDelegate_; }
    QShortcut &settingsCommand() const { return *settingsCommand_; }

    // Queues the launch sequence, then runs the event loop until the program quits.
    int run();
    // Queues the launch sequence for the loop's first turn.
    void scheduleLaunch();

private:
    std::unique_ptr<AppDelegate> appDelegate_;
    std::unique_ptr<QWidget> commandHolder_; // never shown: it only carries the application-wide command
    QShortcut *settingsCommand_;
};

} // namespace ww
