#pragma once

#include <QString>

#include <optional>

namespace ww {

// Asks the user where a file goes: the chosen file's path, or nothing when the user cancelled.
class SaveDestinationChoosing {
public:
    virtual ~SaveDestinationChoosing() = default;

    virtual std::optional<QString> chooseDestination(const QString &defaultName) = 0;
};

} // namespace ww
