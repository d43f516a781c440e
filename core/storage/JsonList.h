#pragma once

#include "core/correction/Enumerations.h"
#include "core/json/Json.h"
#include "core/storage/Storage.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ww {

// A blob that is no JSON array of the expected records. The message names the element and the
// member, never a stored value (those may hold the user's text).
class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace json {

// The members of one element of a stored list. A required member must be present and not null;
// an optional one may be missing or null. A wrong JSON type or an unknown raw value fails in both.
class ObjectReader {
public:
    ObjectReader(const Json &value, std::size_t index);
    // The reader keeps a reference: a temporary would be gone before the first member is read.
    ObjectReader(const Json &&value, std::size_t index) = delete;

    QString string(const char *key) const;
    std::optional<QString> optionalString(const char *key) const;
    // A number without a fraction that fits in 64 bits.
    std::int64_t integer(const char *key) const;
    std::optional<std::int64_t> optionalInteger(const char *key) const;
    bool boolean(const char *key) const;
    // Milliseconds since 1970, fraction kept.
    double date(const char *key) const;
    // Exactly 36 characters, hexadecimal digits in either case with four hyphens.
    QUuid uuid(const char *key) const;

    template <typename E>
    E enumeration(const char *key) const
    {
        return toEnumeration<E>(key, string(key));
    }

    template <typename E>
    std::optional<E> optionalEnumeration(const char *key) const
    {
        const std::optional<QString> raw = optionalString(key);
        if (!raw)
            return std::nullopt;
        return toEnumeration<E>(key, *raw);
    }

private:
    // Null when the member is missing or null.
    const Json *find(const char *key) const;
    const Json &require(const char *key) const;
    QString toString(const char *key, const Json &value) const;
    std::int64_t toInteger(const char *key, const Json &value) const;

    template <typename E>
    E toEnumeration(const char *key, const QString &raw) const
    {
        const std::optional<E> value = fromRaw<E>(raw);
        if (!value)
            fail(key, "holds an unknown value");
        return *value;
    }

    [[noreturn]] void fail(const char *key, const char *problem) const;

    const Json &object_;
    std::size_t index_;
};

// Upper-case hexadecimal digits with hyphens.
Json uuidValue(const QUuid &id);
// A whole number of milliseconds stays an integer in the file; a fraction is written as read.
Json dateValue(double millisecondsSince1970);

// The bytes as a JSON array, or a DecodingError.
Json parseArray(const QByteArray &data);

} // namespace json

// What a stored record type provides: `static Json encode(const T &)` and
// `static T decode(const json::ObjectReader &)`.
template <typename T>
struct JsonCodec;

// The list in the blob; an empty list when there is no blob. Storage and decoding errors are thrown.
template <typename T>
std::vector<T> loadList(Storage &storage, const QString &name)
{
    const std::optional<QByteArray> data = storage.read(name);
    if (!data)
        return {};
    const Json array = json::parseArray(*data);
    std::vector<T> list;
    list.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i)
        list.push_back(JsonCodec<T>::decode(json::ObjectReader(array[i], i)));
    return list;
}

// Writes the whole list as the blob. Encoding and storage errors are thrown.
template <typename T>
void saveList(Storage &storage, const std::vector<T> &list, const QString &name)
{
    Json array = Json::array();
    for (const T &element : list)
        array.push_back(JsonCodec<T>::encode(element));
    storage.write(json::serialize(array), name);
}

} // namespace ww
