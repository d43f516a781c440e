#pragma once

namespace ww {

// The program's own entry among the programs the desktop starts at login.
class LaunchAtLoginControlling {
public:
    virtual ~LaunchAtLoginControlling() = default;

    virtual bool isEnabled() const = 0;
    // Both throw on failure.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

} // namespace ww
