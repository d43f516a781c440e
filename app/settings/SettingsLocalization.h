#pragma once

#include "app/settings/SettingsStrings.h"

#include <QObject>

namespace ww {

// The settings window's current texts; the tabs that take their texts straight from it redraw their
// labels when it announces new ones.
class SettingsLocalization final : public QObject {
    Q_OBJECT

public:
    explicit SettingsLocalization(SettingsStrings strings, QObject *parent = nullptr);

    const SettingsStrings &strings() const { return strings_; }
    void setStrings(SettingsStrings strings);

signals:
    void stringsChanged();

private:
    SettingsStrings strings_;
};

} // namespace ww
