#pragma once

#include "app/settings/UpdateStrings.h"
#include "app/updates/AppUpdates.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ww {

// The General tab's update options. The two toggles take the updater's values once, when the
// section is built, and write them back only when the user moves a toggle.
class UpdateSettingsSection final : public QGroupBox {
    Q_OBJECT

public:
    // The last-check date is written as the app language writes dates, like every figure of the window.
    UpdateSettingsSection(AppUpdates &updates, UpdateStrings strings, QWidget *parent = nullptr);

    void setStrings(UpdateStrings strings);
    // The last-check row's label as it reads now.
    QString lastCheckedText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AppUpdates &updates_;
    UpdateStrings strings_;
    QCheckBox *automaticChecks_;
    QCheckBox *automaticInstall_;
    QLabel *lastChecked_;
    QPushButton *checkNow_;
};

} // namespace ww
