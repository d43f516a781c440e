#pragma once

#include "app/services/localization/Localizer.h"
#include "app/services/settings/UnreadableSettingsFile.h"

#include <QMessageBox>

namespace ww {

// Says once, at start, that the settings could not be read, that the defaults are in use and where
// the old file is. Not modal: the program works on while it shows. Closing hides it.
class UnreadableSettingsMessage final : public QMessageBox {
    Q_OBJECT
public:
    UnreadableSettingsMessage(UnreadableSettingsFile file, const Localizer &texts);

    void applyLanguage(const Localizer &texts);

private:
    UnreadableSettingsFile file_;
    QPushButton *close_;
};

} // namespace ww
