#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace ww::ProviderJson {

using Json = nlohmann::ordered_json;

// Written without formatting, as a request body.
QByteArray serialize(const Json &body);

// The body as a JSON object; nothing when it is not valid JSON or not an object at the top.
std::optional<Json> parseObject(const QByteArray &body);

// The member when it is a string.
std::optional<QString> stringMember(const Json &object, std::string_view name);

// The member when it is an integral number that fits a signed 64-bit integer (12 and 12.0, not
// 12.5, true or "12").
std::optional<std::int64_t> integralMember(const Json &object, std::string_view name);

// The member when it is an object.
const Json *objectMember(const Json &object, std::string_view name);

} // namespace ww::ProviderJson
