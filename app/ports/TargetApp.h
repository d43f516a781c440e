#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace ww {

// The application a correction targets: its application id ("" when it has none) and process id.
struct TargetApp {
    QString appId;
    std::int32_t pid = 0;

    friend bool operator==(const TargetApp &, const TargetApp &) = default;
};

class FrontmostAppProvider {
public:
    virtual ~FrontmostAppProvider() = default;
    virtual std::optional<TargetApp> frontmostApp() const = 0;
    // Whether `app` is in front in an X (or XWayland) window, the only kind simulated keys reach and
    // whose accessible coordinates are the screen's: every window of an X session is one.
    virtual bool isInXWindow(const TargetApp &) const { return true; }
};

} // namespace ww
