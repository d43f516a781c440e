#pragma once

#include <QString>

namespace ww {

// The state of one API-key test: failed with a text to show under the key field, running, or passed.
class KeyTestStatus {
public:
    enum class Kind { invalid, testing, valid };

    static KeyTestStatus invalid(QString message) { return KeyTestStatus(Kind::invalid, std::move(message)); }
    static KeyTestStatus testing() { return KeyTestStatus(Kind::testing, {}); }
    static KeyTestStatus valid() { return KeyTestStatus(Kind::valid, {}); }

    Kind kind() const { return kind_; }
    // Empty unless invalid.
    const QString &message() const { return message_; }

    friend bool operator==(const KeyTestStatus &, const KeyTestStatus &) = default;

private:
    KeyTestStatus(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}
    Kind kind_;
    QString message_;
};

} // namespace ww
