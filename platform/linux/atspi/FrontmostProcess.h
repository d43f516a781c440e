#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace ww {

// The process that owns the active window, and the window's class.
struct WindowProcess {
    std::int32_t pid = 0;
    QString windowClass;
};

class FrontmostProcess {
public:
    virtual ~FrontmostProcess() = default;
    virtual std::optional<WindowProcess> frontmostProcess() const = 0;
};

// Reads _NET_ACTIVE_WINDOW of the root window, then the window's _NET_WM_PID and WM_CLASS class.
class X11FrontmostProcess : public FrontmostProcess {
public:
    X11FrontmostProcess();
    ~X11FrontmostProcess() override;
    X11FrontmostProcess(const X11FrontmostProcess &) = delete;
    X11FrontmostProcess &operator=(const X11FrontmostProcess &) = delete;

    std::optional<WindowProcess> frontmostProcess() const override;

private:
    struct Display;
    Display *display_ = nullptr;
};

} // namespace ww
