/*
 * Declares a settings tab for sound that keeps no copy of the values: the settings store holds
 * them, and the controls only show and change them.
 */
#pragma once

#include "app/services/settings/SettingsStore.h"
#include "app/services/sounds/SoundEvent.h"
#include "app/settings/SettingsLocalization.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QSlider;

namespace ww {

// The sound switch and the volume; letting go of the volume plays the completed sound once.
class SoundTab final : public QWidget {
    Q_OBJECT

public:
    SoundTab(SettingsStore &settings, std::shared_ptr<SoundPlaying> sound, SettingsLocalization &localization,
             QWidget *parent = nullptr);

    QCheckBox *soundToggle() const { return enabled_; }
    QSlider *volumeSlider() const { return slider_; }
    QLabel *percentText() const { return percent_; }

private:
    void applyStrings();
    void showSettings();
    void preview();

    // Held by reference, as is the localization: both must outlive the tab.
    SettingsStore &settings_;
    // May be null; preview() then does nothing.
    std::shared_ptr<SoundPlaying> sound_;
    SettingsLocalization &localization_;
    // Child widgets of the tab, which deletes them.
    QCheckBox *enabled_;
    QLabel *volumeLabel_;
    QSlider *slider_;
    QLabel *percent_;
};

} // namespace ww
