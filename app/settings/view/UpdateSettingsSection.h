#pragma once

#include "app/settings/UpdateControlling.h"
#include "app/settings/UpdateStrings.h"

#include <QGroupBox>
#include <QLocale>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ww {

// The General tab's update options. The two toggles take the updater's values once, when the
// section is built, and write them back only when the user moves a toggle.
class UpdateSettingsSection final : public QGroupBox {
    Q_OBJECT

public:
    // `locale` formats the last-check date: the user's own, not the app language.
    UpdateSettingsSection(UpdateControlling &updates, UpdateStrings strings, QLocale locale = QLocale::system(),
                          QWidget *parent = nullptr);

    void setStrings(UpdateStrings strings);
    // The last-check row's label as it reads now.
    QString lastCheckedText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    UpdateControlling &updates_;
    UpdateStrings strings_;
    QLocale locale_;
    QCheckBox *automaticChecks_;
    QCheckBox *automaticInstall_;
    QLabel *lastChecked_;
    QPushButton *checkNow_;
};

} // namespace ww
