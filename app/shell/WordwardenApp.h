#pragma once

#include "app/shell/AppShell.h"

#include <memory>

namespace ww {

// The application: one AppShell, launched once the event loop runs. The settings command (Ctrl+,)
// has no menu bar to live in here: the shell gives it to each window it builds.
class WordwardenApp final {
public:
    explicit WordwardenApp(AppShell::Parts parts);
    ~WordwardenApp();

    AppShell &shell() const { return *shell_; }

    // Queues the launch sequence, then runs the event loop until the program quits.
    int run();
    // Queues the launch sequence for the loop's first turn.
    void scheduleLaunch();

private:
    std::unique_ptr<AppShell> shell_;
};

} // namespace ww
