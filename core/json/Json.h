#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string_view>

namespace ww {

// A JSON value whose object members keep their order of insertion.
using Json = nlohmann::ordered_json;

// A value that has no JSON form (a date that is not a finite number).
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace json {

// Bytes that are no JSON text. The message gives the byte where reading stopped, never the text
// (it may be the user's).
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Compact (no indentation, members in insertion order), '/' written as "\/". Throws EncodingError.
QByteArray serialize(const Json &value);

// The bytes as one JSON value. Throws ParseError.
Json parse(QByteArrayView bytes);

// The bytes as a JSON object; nothing when they are not valid JSON or not an object at the top.
std::optional<Json> parseObject(QByteArrayView bytes);

// UTF-8 from a JSON text (a string's value, a member name), every character kept: a leading U+FEFF
// too, which Qt's plain UTF-8 conversion drops.
QString decodeUtf8(std::string_view utf8);

// A JSON string's text, decoded as above. `value` must be a string.
QString text(const Json &value);

Json textValue(const QString &text);

} // namespace json

} // namespace ww
