/*
 * Looks a member up by name and hands it on only if its type fits, so absent and mistyped members
 * give the same empty result.
 */
#include "core/json/JsonMembers.h"

#include "core/json/JsonNumber.h"

namespace ww::json {

namespace {

// Points into `object` itself, so the result lasts only while `object` lives unchanged.
const Json *member(const Json &object, std::string_view name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

} // namespace

std::optional<QString> stringMember(const Json &object, std::string_view name)
{
    const Json *value = member(object, name);
    if (!value || !value->is_string())
        return std::nullopt;
    // The check above matters: text() requires a string.
    return text(*value);
}

std::optional<std::int64_t> integralMember(const Json &object, std::string_view name)
{
    const Json *value = member(object, name);
    return value ? wholeNumber(*value) : std::nullopt;
}

const Json *objectMember(const Json &object, std::string_view name)
{
    const Json *value = member(object, name);
    return value && value->is_object() ? value : nullptr;
}

} // namespace ww::json
