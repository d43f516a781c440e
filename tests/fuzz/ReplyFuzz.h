#pragma once

// Any bytes as the body of a successful reply: the parser gives an answer or refuses the reply as
// unreadable, and nothing else; what it gives is checked against the body read with the JSON library.
#include "core/json/JsonDepth.h"
#include "core/providers/HttpProvider.h"
#include "tests/fuzz/FuzzInput.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace ww::fuzz {

using Json = nlohmann::ordered_json;

struct Reply {
    Json json; // discarded when the body is no JSON
    std::optional<ProviderResponse> parsed; // nothing: refused as unreadable
};

inline Reply parseReplyBody(HttpProvider::ReplyParser parse, const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const HttpResponse response{200, {{"Content-Type", "application/json"}, {"X-REQUEST-ID", "req-1"}, {"request-Id", "msg-1"}}, body};
    // A body nested deeper than the limit is unreadable, whatever it holds, and so is one with a NUL
    // byte (the library would read it as the end of the text).
    const bool refused = nestsTooDeeply(body) || body.contains('\0');
    Reply reply{refused ? Json(Json::value_t::discarded) : Json::parse(body.begin(), body.end(), nullptr, false),
                std::nullopt};
    try {
        reply.parsed = parse(response);
    } catch (const CorrectionError &error) {
        if (!(error == unreadableResponse()))
            std::abort();
    }
    return reply;
}

// The member of an object, or null.
inline const Json *member(const Json *object, const char *name)
{
    if (!object || !object->is_object())
        return nullptr;
    const auto found = object->find(name);
    return found == object->end() ? nullptr : &*found;
}

// The member when it is an object, or null.
inline const Json *objectMember(const Json *object, const char *name)
{
    const Json *value = member(object, name);
    return value && value->is_object() ? value : nullptr;
}

inline std::optional<QString> text(const Json *value)
{
    if (!value || !value->is_string())
        return std::nullopt;
    return wholeText(value->get<std::string>());
}

// A count read from a member: present for every integer of the signed 64-bit range, absent for
// anything that is no number, and when present, numerically equal to the member.
inline void checkCount(const std::optional<std::int64_t> &count, const Json *value)
{
    if (value && value->is_number_integer() && !value->is_number_unsigned() && count != value->get<std::int64_t>())
        std::abort();
    if (count && !(value && value->is_number()))
        std::abort();
    if (count && value->is_number_float() && static_cast<double>(*count) != value->get<double>())
        std::abort();
    if (count && value->is_number_unsigned() && static_cast<std::uint64_t>(*count) != value->get<std::uint64_t>())
        std::abort();
}

} // namespace ww::fuzz
