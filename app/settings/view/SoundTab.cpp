/*
 * Shows the sound switch and the volume and keeps them in step with the settings store. A move by
 * the user is written to the store; the store's change signals lead back to showSettings(), which
 * sets the controls with their signals blocked, so the round ends there. applyStrings() runs at
 * construction and on each language change and finishes with showSettings(), because the percent
 * text depends on the language too.
 */
#include "app/settings/view/SoundTab.h"

#include "app/settings/SoundVolume.h"
#include "app/settings/view/FormLook.h"
#include "app/widgets/OutlinedCheckBox.h"

#include <QScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace ww {

SoundTab::SoundTab(SettingsStore &settings, std::shared_ptr<SoundPlaying> sound, SettingsLocalization &localization,
                   QWidget *parent)
    : QWidget(parent),
      settings_(settings),
      sound_(std::move(sound)),
      localization_(localization),
      enabled_(new OutlinedCheckBox(this)),
      volumeLabel_(new QLabel(this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      percent_(new QLabel(this))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    QBoxLayout *layout = nullptr;
    QGroupBox *box = formLook::section(QString(), &layout, content);
    layout->addWidget(enabled_);
    auto *row = new QHBoxLayout;
    slider_->setRange(0, 100);
    slider_->setPageStep(10);
    volumeLabel_->setBuddy(slider_);
    // Wide enough for the widest figure, so the slider does not move while the figure changes.
    percent_->setMinimumWidth(std::max(44, percent_->fontMetrics().horizontalAdvance(QStringLiteral("%100\u00a0%"))));
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(volumeLabel_);
    row->addWidget(slider_, 1);
    row->addWidget(percent_);
    layout->addLayout(row);
    column->addWidget(box);
    column->addStretch(1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new formLook::ScrollingPage(content, this));

    connect(enabled_, &QCheckBox::toggled, &settings_, &SettingsStore::setSoundEnabled);
    // A drag from 40 to 43 writes the values it passes but plays nothing until release; an arrow
    // key from 40 to 41 writes once and plays at once.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        settings_.setSoundVolumePercent(value);
        // A click on the groove or a key is a whole gesture; a drag ends on release.
        if (!slider_->isSliderDown())
            preview();
    });
    connect(slider_, &QSlider::sliderReleased, this, &SoundTab::preview);
    connect(&settings_, &SettingsStore::soundEnabledChanged, this, &SoundTab::showSettings);
    connect(&settings_, &SettingsStore::soundVolumeChanged, this, &SoundTab::showSettings);
    connect(&localization_, &SettingsLocalization::stringsChanged, this, &SoundTab::applyStrings);

    // Last in the constructor: until here the controls have neither texts nor the stored values.
    applyStrings();
}

void SoundTab::applyStrings()
{
    const SettingsStrings &strings = localization_.strings();
    enabled_->setText(strings.soundEnabled);
    volumeLabel_->setText(strings.volume);
    slider_->setAccessibleName(strings.volume);
    showSettings();
}

void SoundTab::showSettings()
{
    const int percent = shownVolumePercent(settings_.soundVolume());
    {
        // Without the blockers, a value coming from the store would be written back to it, and a
        // volume changed elsewhere would play the preview.
        const QSignalBlocker toggleBlock(enabled_);
        const QSignalBlocker sliderBlock(slider_);
        enabled_->setChecked(settings_.soundEnabled());
        // During a drag the handle belongs to the mouse; the percent text and the enabled state
        // still follow the store.
        if (!slider_->isSliderDown())
            slider_->setValue(percent);
    }
    percent_->setText(localization_.strings().volumePercent(percent));
    for (QWidget *part : {static_cast<QWidget *>(volumeLabel_), static_cast<QWidget *>(slider_), static_cast<QWidget *>(percent_)})
        part->setEnabled(settings_.soundEnabled());
}

void SoundTab::preview()
{
    // Without a player the tab works as usual, only silently.
    if (sound_)
        sound_->play(SoundEvent::completed);
}

} // namespace ww
