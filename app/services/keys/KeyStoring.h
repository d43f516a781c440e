#pragma once

#include "core/correction/Enumerations.h"

#include <QCoroTask>
#include <QString>

#include <map>

namespace ww {

// The keys of the key-based providers, by provider.
using APIKeys = std::map<Provider, QString>;

// What the settings and setup windows do with the whole set of keys. Every call goes to the store,
// suspends while it answers and may throw KeychainError (or KeysDecodingError when loading a
// damaged item).
class KeyStoring {
public:
    virtual ~KeyStoring() = default;

    virtual QCoro::Task<APIKeys> loadKeys() = 0;
    virtual QCoro::Task<> saveKeys(APIKeys keys) = 0;
    // Removes the stored item with every key.
    virtual QCoro::Task<> deleteKeys() = 0;
};

} // namespace ww
