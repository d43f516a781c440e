#include "core/storage/JsonList.h"

#include "core/json/JsonDepth.h"
#include "core/json/JsonNumber.h"

#include <cmath>
#include <limits>

namespace ww::json {

namespace {

// 2^63 exactly: doubles in [-2^63, 2^63) convert to int64 without overflow.
constexpr double kInt64Bound = 9223372036854775808.0;

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isCanonicalUuid(const QString &text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != u'-' : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

} // namespace

ObjectReader::ObjectReader(const Json &value, std::size_t index) : object_(value), index_(index)
{
    if (!object_.is_object())
        throw DecodingError("element " + std::to_string(index_) + " is not a JSON object");
}

void ObjectReader::fail(const char *key, const char *problem) const
{
    throw DecodingError("element " + std::to_string(index_) + ": member \"" + key + "\" " + problem);
}

const Json *ObjectReader::find(const char *key) const
{
    const auto found = object_.find(key);
    if (found == object_.end() || found->is_null())
        return nullptr;
    return &*found;
}

const Json &ObjectReader::require(const char *key) const
{
    const Json *value = find(key);
    if (!value)
        fail(key, "is missing");
    return *value;
}

QString ObjectReader::toString(const char *key, const Json &value) const
{
    if (!value.is_string())
        fail(key, "is not a string");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

std::int64_t ObjectReader::toInteger(const char *key, const Json &value) const
{
    if (!value.is_number())
        fail(key, "is not a number");
    const std::optional<std::int64_t> number = wholeNumber(value);
    if (!number)
        fail(key, "is not a whole number that fits in a 64-bit integer");
    return *number;
}

QString ObjectReader::string(const char *key) const
{
    return toString(key, require(key));
}

std::optional<QString> ObjectReader::optionalString(const char *key) const
{
    const Json *value = find(key);
    if (!value)
        return std::nullopt;
    return toString(key, *value);
}

std::int64_t ObjectReader::integer(const char *key) const
{
    return toInteger(key, require(key));
}

std::optional<std::int64_t> ObjectReader::optionalInteger(const char *key) const
{
    const Json *value = find(key);
    if (!value)
        return std::nullopt;
    return toInteger(key, *value);
}

bool ObjectReader::boolean(const char *key) const
{
    const Json &value = require(key);
    if (!value.is_boolean())
        fail(key, "is not a Boolean");
    return value.get<bool>();
}

double ObjectReader::date(const char *key) const
{
    const Json &value = require(key);
    if (!value.is_number())
        fail(key, "is not a number");
    return value.get<double>();
}

QUuid ObjectReader::uuid(const char *key) const
{
    const QString text = string(key);
    // QUuid alone would also take braces and other forms.
    if (!isCanonicalUuid(text))
        fail(key, "is not a UUID");
    return QUuid::fromString(text);
}

Json stringValue(const QString &text)
{
    return text.toStdString();
}

Json uuidValue(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

Json dateValue(double millisecondsSince1970)
{
    if (!std::isfinite(millisecondsSince1970))
        throw EncodingError("a date is not a finite number");
    // A double with no fraction would print as "1700000000000.0"; write it as the integer it is.
    if (millisecondsSince1970 == std::trunc(millisecondsSince1970) && millisecondsSince1970 >= -kInt64Bound
        && millisecondsSince1970 < kInt64Bound)
        return static_cast<std::int64_t>(millisecondsSince1970);
    // Shortest text that reads back as the same double.
    return millisecondsSince1970;
}

QByteArray serialize(const Json &value)
{
    std::string text;
    try {
        text = value.dump();
    } catch (const Json::exception &error) {
        throw EncodingError(error.what());
    }
    // Compact output has a '/' only inside strings (numbers, literals and punctuation have none,
    // and no escape sequence contains one), and '/' is never part of a multi-byte UTF-8 sequence,
    // so every '/' in the text is a string character to escape.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(text.size()));
    std::size_t start = 0;
    for (std::size_t slash = text.find('/'); slash != std::string::npos; slash = text.find('/', start)) {
        bytes.append(text.data() + start, static_cast<qsizetype>(slash - start)).append("\\/");
        start = slash + 1;
    }
    bytes.append(text.data() + start, static_cast<qsizetype>(text.size() - start));
    return bytes;
}

Json parseArray(const QByteArray &data)
{
    if (nestsTooDeeply(data))
        throw DecodingError("not valid JSON (nested too deeply)");
    Json value;
    try {
        value = Json::parse(data.begin(), data.end());
    } catch (const Json::parse_error &error) {
        // The library's message quotes the text it read; give the position only.
        throw DecodingError("not valid JSON (byte " + std::to_string(error.byte) + ")");
    } catch (const Json::out_of_range &) {
        // A number beyond a double's range, such as 1e400; the library's message quotes it.
        throw DecodingError("not valid JSON (a number out of range)");
    }
    if (!value.is_array())
        throw DecodingError("not a JSON array");
    return value;
}

} // namespace ww::json
