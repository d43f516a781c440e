#pragma once

// A whole file's bytes read through its store: the file either loads or fails with a DecodingError
// whose message names no stored value. A file that fails stays as it was through the next change; a
// file that loads is rewritten by it and then loads as exactly the list that change should leave.
#include "core/storage/JsonList.h"
#include "core/storage/Storage.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ww::fuzz {

// Positions, element numbers and member names only.
inline void checkDecodingMessage(const char *message)
{
    static const QRegularExpression shape(QStringLiteral(
        "\\A(?:not valid JSON \\((?:byte \\d+|a number out of range|nested too deeply)\\)|not a JSON array|element \\d+ is not a JSON object"
        "|element \\d+: member \"[A-Za-z]+\" [A-Za-z0-9 -]+)\\z"));
    if (!shape.match(QString::fromUtf8(message)).hasMatch())
        std::abort();
}

// `change(store, loaded)` makes one change through the store and gives the list it should leave.
template <typename Store, typename Change>
void checkStoredFile(const std::uint8_t *data, std::size_t size, const QString &name, Change change)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto storage = std::make_shared<InMemoryStorage>();
    storage->write(bytes, name);
    Store store(storage);
    decltype(store.load()) loaded;
    try {
        loaded = store.load();
    } catch (const DecodingError &error) {
        checkDecodingMessage(error.what());
        try {
            change(store, loaded);
            std::abort();
        } catch (const DecodingError &) {
        }
        if (storage->read(name) != bytes)
            std::abort();
        return;
    }
    const auto expected = change(store, loaded);
    if (store.load() != expected)
        std::abort();
}

} // namespace ww::fuzz
