/*
 * Turns JSON into bytes and back, and reads single members of a parsed object by type. parseObject
 * yields an object or nothing; the typed readers then look a name up through member() and give an
 * empty result when it is missing or of another type, so a caller needs one check for both cases.
 */
#include "core/ProviderJson.h"

#include <cmath>
#include <limits>

namespace ww::ProviderJson {

QByteArray serialize(const Json &body)
{
    const std::string text = body.dump();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<Json> parseObject(const QByteArray &body)
{
    // With exceptions switched off by the last argument, malformed input comes back as a discarded
    // value, caught below together with arrays and bare scalars.
    Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

namespace {
// The pointer leads into `object` itself, so it is valid only while that object lives and is not
// changed.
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
    return QString::fromStdString(value->get_ref<const std::string &>());
}

std::optional<std::int64_t> integralMember(const Json &object, std::string_view name)
{
    const Json *value = member(object, name);
    if (!value)
        return std::nullopt;
    // is_number_integer() is also true for unsigned values; these go to the next branch, where
    // values above the signed maximum are refused instead of wrapping negative.
    if (value->is_number_integer() && !value->is_number_unsigned())
        return value->get<std::int64_t>();
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_float()) {
        // A whole number written as a float is accepted: 12.0 gives 12, while 12.5 gives nothing.
        // The range test must precede the cast, which is undefined for a value that does not fit.
        const double number = value->get<double>();
        // -2^63 <= number < 2^63, both bounds exact in a double.
        if (std::isfinite(number) && std::trunc(number) == number && number >= -9223372036854775808.0
            && number < 9223372036854775808.0)
            return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

const Json *objectMember(const Json &object, std::string_view name)
{
    const Json *value = member(object, name);
    return value && value->is_object() ? value : nullptr;
}

} // namespace ww::ProviderJson
