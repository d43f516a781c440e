#pragma once

#include "app/services/settings/SettingsStore.h"
#include "app/settings/GeneralViewModel.h"
#include "app/settings/SettingsLocalization.h"
#include "app/settings/view/ShortcutRecorderFactory.h"
#include "app/updates/AppUpdates.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

namespace ww {

class UpdateSettingsSection;

// The shortcut, the write-back options, launch at login, the app language, the indicator's look and
// the update options. Every control but launch at login writes the settings store at once.
class GeneralTab final : public QWidget {
    Q_OBJECT

public:
    // `updates` may be null: the update section is then left out.
    GeneralTab(SettingsStore &settings, GeneralViewModel &model, AppUpdates *updates,
               SettingsLocalization &localization, const ShortcutRecorderFactory &recorder, QWidget *parent = nullptr);

private:
    void applyStrings();
    void showSettings();
    void showLaunchState();

    SettingsStore &settings_;
    GeneralViewModel &model_;
    SettingsLocalization &localization_;
    QLabel *shortcutLabel_;
    QCheckBox *autoPaste_;
    QLabel *autoPasteHint_;
    QCheckBox *keepOnClipboard_;
    QLabel *keepOnClipboardHint_;
    QCheckBox *launchAtLogin_;
    QLabel *launchError_;
    QLabel *languageLabel_;
    QComboBox *language_;
    QLabel *indicatorLabel_;
    QComboBox *indicatorStyle_;
    UpdateSettingsSection *updates_ = nullptr;
};

} // namespace ww
