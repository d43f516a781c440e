#pragma once

#include <QString>

#include <optional>

namespace ww {

// The application a correction targets: its identifier ("" when it has none) and process id.
struct TargetApp {
    QString bundleId;
    qint32 pid = 0;

    friend bool operator==(const TargetApp &, const TargetApp &) = default;
};

// The application the user is working in right now.
class FrontmostAppProvider {
public:
    virtual ~FrontmostAppProvider() = default;
    virtual std::optional<TargetApp> frontmostApp() const = 0;
};

} // namespace ww
