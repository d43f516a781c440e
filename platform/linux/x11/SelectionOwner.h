#pragma once

#include "platform/linux/x11/SelectionOwnerProbe.h"

#include <cstdint>

namespace ww::x11 {

// Whether `selection` is owned by the window `topLevel` or by one of the windows inside it.
bool selectionOwnedWithin(Selection selection, std::uint32_t topLevel);

} // namespace ww::x11
