#pragma once

#include "app/ports/TargetApp.h"

#include <functional>

namespace ww::test {

// The frontmost application, counted in reads; `onRead` is what the user does just before a read.
struct WatchedFrontmost final : FrontmostAppProvider {
    std::optional<TargetApp> app;
    std::function<void(int read)> onRead;
    mutable int reads = 0;

    std::optional<TargetApp> frontmostApp() const override
    {
        if (onRead)
            onRead(reads);
        ++reads;
        return app;
    }
};

} // namespace ww::test
