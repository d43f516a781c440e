#pragma once

#include "platform/linux/x11/SelectionOwnerProbe.h"

#include <cstdint>
#include <span>

namespace ww::x11 {

// Whether `selection` is owned by one of the windows `topLevels` or by a window inside one of them.
bool selectionOwnedWithin(Selection selection, std::span<const std::uint32_t> topLevels);
inline bool selectionOwnedWithin(Selection selection, std::uint32_t topLevel)
{
    return selectionOwnedWithin(selection, std::span(&topLevel, 1));
}

} // namespace ww::x11
