#pragma once

#include "core/correction/Enumerations.h"

#include <array>
#include <string_view>

namespace ww {

// How a selection was obtained; decides how loosely the write-back compares the selection.
enum class SelectionSource { accessibility, clipboardFallback };

template <>
struct RawValues<SelectionSource> {
    static constexpr std::array<std::u16string_view, 2> values{u"accessibility", u"clipboardFallback"};
};

} // namespace ww
