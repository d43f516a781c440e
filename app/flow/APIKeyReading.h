#pragma once

#include "core/correction/Enumerations.h"

#include <QString>

namespace ww {

// One provider's key as the keyring holds it.
struct APIKeyLookup {
    enum class Kind { found, missing, unreadable };

    Kind kind = Kind::missing;
    QString key; // non-empty exactly when found

    static APIKeyLookup found(QString key) { return {Kind::found, std::move(key)}; }
    static APIKeyLookup missing() { return {Kind::missing, {}}; }
    static APIKeyLookup unreadable() { return {Kind::unreadable, {}}; }

    bool isFound() const { return kind == Kind::found; }

    friend bool operator==(const APIKeyLookup &, const APIKeyLookup &) = default;
};

// Answers key look-ups for the correction flows; an empty stored key answers missing.
class APIKeyReading {
public:
    virtual ~APIKeyReading() = default;
    virtual APIKeyLookup apiKey(Provider provider) = 0;
};

} // namespace ww
