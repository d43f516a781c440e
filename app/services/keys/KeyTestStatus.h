#pragma once

#include <QString>

namespace ww {

// The state of one API-key test: failed with a text to show under the key field, running, or passed.
class KeyTestStatus {
public:
    enum class Kind { invalid, testing, valid };

    static KeyTestStatus invalid(QString message) { return KeyTestStatus(Kind::invalid, std::move(message)); }
    // Invalid because the provider refused the key itself, not for the network, a quota or the model.
    static KeyTestStatus rejected(QString message)
    {
        KeyTestStatus status(Kind::invalid, std::move(message));
        status.rejected_ = true;
        return status;
    }
    static KeyTestStatus testing() { return KeyTestStatus(Kind::testing, {}); }
    static KeyTestStatus valid() { return KeyTestStatus(Kind::valid, {}); }

    Kind kind() const { return kind_; }
    bool isRejection() const { return rejected_; }
    // Empty unless invalid.
    const QString &message() const { return message_; }

    friend bool operator==(const KeyTestStatus &, const KeyTestStatus &) = default;

private:
    KeyTestStatus(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}
    Kind kind_;
    QString message_;
    bool rejected_ = false;
};

} // namespace ww
