#pragma once

namespace ww {

// OtherInstanceMonitor as the application shell reads it: whether another copy of the program runs.
class OtherInstanceChecking {
public:
    virtual ~OtherInstanceChecking() = default;
    virtual bool check() = 0;
};

} // namespace ww
