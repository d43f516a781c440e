#pragma once

#include "app/settings/SaveDestinationChoosing.h"

#include <functional>

namespace ww {

// The desktop's save dialog, modal for the application, offering only comma-separated text.
class SystemSavePanel final : public SaveDestinationChoosing {
public:
    // The file-type name of the filter, read at each use so that it follows the app language.
    explicit SystemSavePanel(std::function<QString()> fileTypeName);

    std::optional<QString> chooseDestination(const QString &defaultName) override;

private:
    std::function<QString()> fileTypeName_;
};

} // namespace ww
