#pragma once

#include "app/ports/LaunchAtLoginControlling.h"

#include <stdexcept>
#include <utility>

namespace ww::test {

// A login item in memory. `failNext` makes the next change throw; `approvalNeeded` makes a
// successful registration still read as off, as a desktop waiting for the user's approval would.
class FakeLaunchAtLogin : public LaunchAtLoginControlling {
public:
    bool enabled = false;
    bool failNext = false;
    bool approvalNeeded = false;
    int changes = 0;

    bool isEnabled() const override { return enabled; }
    void registerItem() override { change(!approvalNeeded); }
    void unregisterItem() override { change(false); }

private:
    void change(bool to)
    {
        ++changes;
        if (std::exchange(failNext, false))
            throw std::runtime_error("permission denied: /home/user/.config/autostart");
        enabled = to;
    }
};

} // namespace ww::test
