#pragma once

#include "core/json/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

// Lenient reading of an object's members: a member of another type counts as absent.
namespace ww::json {

// The member when it is a string.
std::optional<QString> stringMember(const Json &object, std::string_view name);

// The member when it is a whole number that fits a signed 64-bit integer (12 and 12.0, not 12.5,
// true or "12").
std::optional<std::int64_t> integralMember(const Json &object, std::string_view name);

// The member when it is an object.
const Json *objectMember(const Json &object, std::string_view name);

} // namespace ww::json
