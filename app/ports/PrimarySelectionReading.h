#pragma once

#include "app/ports/TargetApp.h"

#include <QString>

#include <optional>

namespace ww {

// The target's primary selection (its windows' own, or the one the desktop shares in a Wayland
// session), read instead of a copy no key may make.
class PrimarySelectionReading {
public:
    virtual ~PrimarySelectionReading() = default;
    // Nothing where there is none.
    virtual std::optional<QString> primarySelection(const TargetApp &app) const = 0;
};

// Where a road names no primary selection of its own: none is read.
struct NoPrimarySelection final : PrimarySelectionReading {
    std::optional<QString> primarySelection(const TargetApp &) const override { return std::nullopt; }
};

} // namespace ww
