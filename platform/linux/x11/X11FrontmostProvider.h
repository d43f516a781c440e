#pragma once

#include "app/ports/TargetApp.h"

namespace ww {

// The application of the active window; nothing when the window does not tell its process id.
class X11FrontmostProvider final : public FrontmostAppProvider {
public:
    std::optional<TargetApp> frontmostApp() const override;
};

} // namespace ww
