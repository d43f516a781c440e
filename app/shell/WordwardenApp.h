#pragma once

#include "app/shell/AppDelegate.h"

#include <memory>

namespace ww {

// The application: one AppDelegate, launched once the event loop runs. The settings command (Ctrl+,)
// has no menu bar to live in here: the delegate gives it to each window it builds.
class WordwardenApp final {
public:
    explicit WordwardenApp(AppDelegate::Parts parts);
    ~WordwardenApp();

    AppDelegate &appDelegate() const { return *appDelegate_; }

    // Queues the launch sequence, then runs the event loop until the program quits.
    int run();
    // Queues the launch sequence for the loop's first turn.
    void scheduleLaunch();

private:
    std::unique_ptr<AppDelegate> appDelegate_;
};

} // namespace ww
