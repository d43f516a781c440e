/*
 * Checks and converts the members of stored JSON records, and makes the values written back for
 * ids and dates. The bytes first become an array, then a reader for each element looks a member
 * up, tests its type and converts it. A mismatch ends in an exception that carries the element's
 * index, and the key where a member is at fault.
 */
#include "core/storage/JsonList.h"

#include "core/json/JsonNumber.h"

#include <cmath>

namespace ww::json {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isCanonicalUuid(const QString &text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // These are the hyphens of the 8-4-4-4-12 grouping.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != u'-' : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

} // namespace

ObjectReader::ObjectReader(const Json &value, std::size_t index) : object_(value), index_(index)
{
    // Checked once here, so the later lookups can rely on having an object.
    if (!object_.is_object())
        throw DecodingError("element " + std::to_string(index_) + " is not a JSON object");
}

void ObjectReader::fail(const char *key, const char *problem) const
{
    throw DecodingError("element " + std::to_string(index_) + ": member \"" + key + "\" " + problem);
}

// The pointer leads into the caller's element, so it is good only while that element lives
// unchanged.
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
    // fail never returns, so the dereference below is reached only with a value.
    if (!value)
        fail(key, "is missing");
    return *value;
}

QString ObjectReader::toString(const char *key, const Json &value) const
{
    if (!value.is_string())
        fail(key, "is not a string");
    return text(value);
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
    // Whole dates are stored as integers and others with a fraction, so either kind of number is
    // accepted.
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

Json uuidValue(const QUuid &id)
{
    // QUuid prints lower-case digits, hence the conversion; reading takes both cases, so an id
    // survives the round trip.
    return textValue(id.toString(QUuid::WithoutBraces).toUpper());
}

Json dateValue(double millisecondsSince1970)
{
    // JSON has no form for NaN or infinity, so such a date is refused before anything is written.
    if (!std::isfinite(millisecondsSince1970))
        throw EncodingError("a date is not a finite number");
    // A double with no fraction would print as "1700000000000.0"; write it as the integer it is.
    if (const std::optional<std::int64_t> whole = wholeNumber(millisecondsSince1970))
        return *whole;
    // Shortest text that reads back as the same double.
    return millisecondsSince1970;
}

Json parseArray(const QByteArray &data)
{
    Json value;
    try {
        value = parse(data);
    } catch (const ParseError &error) {
        // Callers then meet one exception type for malformed JSON and for records of the wrong
        // shape.
        throw DecodingError(error.what());
    }
    // Valid JSON such as {} is refused here, while [] passes and gives an empty list.
    if (!value.is_array())
        throw DecodingError("not a JSON array");
    return value;
}

} // namespace ww::json
