#pragma once

#include <QString>

namespace ww {

// One provider's key as the key store gave it.
class APIKeyLookup {
public:
    enum class Kind { found, missing, unreadable };

    // `key` is not empty.
    static APIKeyLookup found(QString key) { return APIKeyLookup(Kind::found, std::move(key)); }
    static APIKeyLookup missing() { return APIKeyLookup(Kind::missing, {}); }
    static APIKeyLookup unreadable() { return APIKeyLookup(Kind::unreadable, {}); }

    Kind kind() const { return kind_; }
    // Empty unless found.
    const QString &key() const { return key_; }

    friend bool operator==(const APIKeyLookup &, const APIKeyLookup &) = default;

private:
    APIKeyLookup(Kind kind, QString key) : kind_(kind), key_(std::move(key)) {}
    Kind kind_;
    QString key_;
};

} // namespace ww
