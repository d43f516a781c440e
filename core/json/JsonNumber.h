#pragma once

#include "core/json/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace ww::json {

// A double without a fraction in the signed 64-bit range [-2^63, 2^63); both bounds are exact in a double.
inline std::optional<std::int64_t> wholeNumber(double number)
{
    constexpr double bound = 9223372036854775808.0; // 2^63
    if (std::isfinite(number) && std::trunc(number) == number && number >= -bound && number < bound)
        return static_cast<std::int64_t>(number);
    return std::nullopt;
}

// A JSON number without a fraction that fits a signed 64-bit integer: 12 and 12.0, not 12.5,
// 2^63, true or "12".
inline std::optional<std::int64_t> wholeNumber(const Json &value)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float())
        return wholeNumber(value.get<double>());
    return std::nullopt;
}

} // namespace ww::json
