/*
 * Writes request bodies and reads members of replies without throwing on a wrong shape: a missing
 * member and one of the wrong type both come back as nothing. The lookups share one helper.
 */
#include "core/providers/ProviderJson.h"

#include "core/json/JsonDepth.h"
#include "core/json/JsonNumber.h"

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
    // Checked on the raw bytes, before a tree is built from them.
    if (nestsTooDeeply(body))
        return std::nullopt;
    // With exceptions turned off, invalid input gives a discarded value, which the next check
    // turns into nothing.
    Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

namespace {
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
    return value ? wholeNumber(*value) : std::nullopt;
}

const Json *objectMember(const Json &object, std::string_view name)
{
    // The result points into the given object, so it must not outlive it.
    const Json *value = member(object, name);
    return value && value->is_object() ? value : nullptr;
}

} // namespace ww::ProviderJson
