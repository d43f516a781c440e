/*
 * Builds the page once in the constructor, with widgets that are made empty and stay for the tab's
 * life. After that, three methods fill them: applyStrings puts in the texts, showSettings the
 * stored values and showLaunchState the login state with its error. Each runs once at the end of
 * construction and again on the signals connected to it. User input goes the other way, to the
 * settings store or the model, whose change signals lead back into the show methods. Since showing
 * a value could look like user input, the check boxes are set with their signals blocked.
 */
#include "app/settings/view/GeneralTab.h"

#include "app/settings/view/FormLook.h"
#include "app/settings/view/UpdateSettingsSection.h"
#include "app/widgets/OutsideText.h"
#include "app/widgets/Picker.h"
#include "app/widgets/OutlinedCheckBox.h"

#include <QScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ww {

namespace {

// These codes are what the store receives and what showSettings looks up, so a code changed here
// no longer matches a value stored earlier. The order is the order of the picker's rows.
const QStringList kLanguageCodes = {QStringLiteral("system"), QStringLiteral("en"), QStringLiteral("de"),
                                    QStringLiteral("fr"), QStringLiteral("tr")};

// A titleless section holding a toggle with its hint below.
QGroupBox *toggleSection(QCheckBox *toggle, QLabel *hint, QWidget *parent)
{
    // The section hands its layout back through the pointer. The toggle and the hint come in with
    // the tab as their parent and become children of the box here.
    QBoxLayout *layout = nullptr;
    QGroupBox *box = formLook::section(QString(), &layout, parent);
    toggle->setParent(box);
    layout->addWidget(toggle);
    layout->addWidget(hint);
    return box;
}

} // namespace

GeneralTab::GeneralTab(SettingsStore &settings, GeneralViewModel &model, AppUpdates *updates,
                       SettingsLocalization &localization, const ShortcutRecorderFactory &recorder, QWidget *parent)
    : QWidget(parent),
      settings_(settings),
      model_(model),
      localization_(localization),
      shortcutLabel_(new QLabel(this)),
      autoPaste_(new OutlinedCheckBox(this)),
      autoPasteHint_(formLook::caption(QString(), formLook::Tone::secondary, this)),
      keepOnClipboard_(new OutlinedCheckBox(this)),
      keepOnClipboardHint_(formLook::caption(QString(), formLook::Tone::secondary, this)),
      launchAtLogin_(new OutlinedCheckBox(this)),
      launchError_(formLook::caption(QString(), formLook::Tone::red, this)),
      languageLabel_(new QLabel(this)),
      language_(new Picker(this)),
      indicatorLabel_(new QLabel(this)),
      indicatorStyle_(new Picker(this))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);

    QBoxLayout *shortcutLayout = nullptr;
    QGroupBox *shortcutBox = formLook::section(QString(), &shortcutLayout, content);
    auto *shortcutRow = new QFormLayout;
    // Both an empty factory and one that returns null are allowed. The row then gets a blank
    // widget as its field, so the label keeps its place, and no buddy is set.
    QWidget *recorderWidget = recorder ? recorder(shortcutBox) : nullptr;
    shortcutRow->addRow(shortcutLabel_, recorderWidget ? recorderWidget : new QWidget(shortcutBox));
    if (recorderWidget)
        shortcutLabel_->setBuddy(recorderWidget);
    shortcutLayout->addLayout(shortcutRow);
    column->addWidget(shortcutBox);

    column->addWidget(toggleSection(autoPaste_, autoPasteHint_, content));
    column->addWidget(toggleSection(keepOnClipboard_, keepOnClipboardHint_, content));
    column->addWidget(toggleSection(launchAtLogin_, launchError_, content));

    QBoxLayout *pickerLayout = nullptr;
    QGroupBox *pickers = formLook::section(QString(), &pickerLayout, content);
    auto *pickerForm = new QFormLayout;
    pickerForm->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    pickerForm->addRow(languageLabel_, language_);
    pickerForm->addRow(indicatorLabel_, indicatorStyle_);
    languageLabel_->setBuddy(language_);
    indicatorLabel_->setBuddy(indicatorStyle_);
    // The rows start without text and carry their code as item data. applyStrings names them by
    // that data, so they have to exist before it first runs.
    for (const QString &code : kLanguageCodes)
        language_->addItem(QString(), code);
    for (IndicatorStyle style : {IndicatorStyle::pill, IndicatorStyle::card})
        indicatorStyle_->addItem(QString(), int(style));
    pickerLayout->addLayout(pickerForm);
    column->addWidget(pickers);

    // With no updates object, updates_ stays null, which is what applyStrings tests before passing
    // texts on.
    if (updates) {
        updates_ = new UpdateSettingsSection(*updates, localization_.strings().update, content);
        column->addWidget(updates_);
    }
    column->addStretch(1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new formLook::ScrollingPage(content, this));

    // toggled fires for setChecked in code as well as for the user, which is why showSettings
    // blocks these two boxes while it fills them.
    connect(autoPaste_, &QCheckBox::toggled, &settings_, &SettingsStore::setAutoPaste);
    connect(keepOnClipboard_, &QCheckBox::toggled, &settings_, &SettingsStore::setKeepCorrectionOnClipboard);
    // The toggle asks, however it is moved (a click, the keyboard, a screen reader's toggle action);
    // only the model's answer, the desktop's state, moves it back.
    connect(launchAtLogin_, &QCheckBox::toggled, this, [this](bool wanted) {
        // The state is shown again even if the model signals no change. If the user ticks the box
        // and the model's state stays false, the box would otherwise remain ticked; here it goes
        // back to unticked, and the blocked signal keeps that from becoming a second request.
        model_.setLaunchAtLogin(wanted);
        showLaunchState();
    });
    // activated comes only from a choice by the user, not from setCurrentIndex, so showSettings
    // can select a row without writing it back to the store. The handler reads the item data
    // because the row's text changes with the app language.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        settings_.setAppLanguage(language_->itemData(index).toString());
    });
    connect(indicatorStyle_, &QComboBox::activated, this, [this](int index) {
        settings_.setIndicatorStyle(IndicatorStyle(indicatorStyle_->itemData(index).toInt()));
    });

    connect(&settings_, &SettingsStore::autoPasteChanged, this, &GeneralTab::showSettings);
    connect(&settings_, &SettingsStore::keepCorrectionOnClipboardChanged, this, &GeneralTab::showSettings);
    connect(&settings_, &SettingsStore::appLanguageChanged, this, &GeneralTab::showSettings);
    connect(&settings_, &SettingsStore::indicatorStyleChanged, this, &GeneralTab::showSettings);
    connect(&model_, &GeneralViewModel::launchAtLoginChanged, this, &GeneralTab::showLaunchState);
    connect(&model_, &GeneralViewModel::launchErrorChanged, this, &GeneralTab::showLaunchState);
    connect(&localization_, &SettingsLocalization::stringsChanged, this, &GeneralTab::applyStrings);

    // The connections already exist at this point, so even this first fill depends on the signal
    // blocking in the show methods to leave the store and the model untouched.
    applyStrings();
    showSettings();
    showLaunchState();
}

// Rewrites texts in place and leaves the rows, their data and the selection alone, so a language
// change doesn't disturb what is chosen. The launch error is not set here, as its text comes from
// the model.
void GeneralTab::applyStrings()
{
    const SettingsStrings &strings = localization_.strings();
    shortcutLabel_->setText(strings.shortcut);
    autoPaste_->setText(strings.autoPaste);
    autoPasteHint_->setText(strings.autoPasteHint);
    keepOnClipboard_->setText(strings.keepOnClipboard);
    keepOnClipboardHint_->setText(strings.keepOnClipboardHint);
    launchAtLogin_->setText(strings.launchAtLogin);
    languageLabel_->setText(strings.appLanguage);
    indicatorLabel_->setText(strings.indicatorStyle);
    // The system entry in the app language, each language in its own name.
    for (int i = 0; i < language_->count(); ++i) {
        // The row with the code "system" gets its name from the current strings and changes with
        // the app language. The row with "de" gets the name that languageOwnName gives for "de",
        // whatever the app language is.
        const QString code = language_->itemData(i).toString();
        language_->setItemText(i, code == u"system" ? strings.languageName(code) : SettingsStrings::languageOwnName(code));
    }
    for (int i = 0; i < indicatorStyle_->count(); ++i)
        indicatorStyle_->setItemText(i, strings.indicatorStyleName(IndicatorStyle(indicatorStyle_->itemData(i).toInt())));
    language_->setAccessibleName(strings.appLanguage);
    indicatorStyle_->setAccessibleName(strings.indicatorStyle);
    if (updates_)
        updates_->setStrings(strings.update);
}

// Shows all four values whichever of them changed; setting a control to the value it already has
// does nothing.
void GeneralTab::showSettings()
{
    // Without the blockers, a value changed elsewhere would be written back to the store through
    // toggled as soon as it is shown here. They last until the method returns.
    const QSignalBlocker pasteBlock(autoPaste_);
    const QSignalBlocker keepBlock(keepOnClipboard_);
    autoPaste_->setChecked(settings_.autoPaste());
    keepOnClipboard_->setChecked(settings_.keepCorrectionOnClipboard());
    // A stored language that is none of the five codes selects no row.
    language_->setCurrentIndex(language_->findData(settings_.appLanguage()));
    // The style is looked up as an int because the rows were filled with int(style); the data and
    // the lookup must keep the same form.
    indicatorStyle_->setCurrentIndex(indicatorStyle_->findData(int(settings_.indicatorStyle())));
}

void GeneralTab::showLaunchState()
{
    {
        // Blocked because toggled would call setLaunchAtLogin and then this method again. The
        // inner scope ends the blocking before the error is shown.
        const QSignalBlocker block(launchAtLogin_);
        launchAtLogin_->setChecked(model_.launchAtLogin());
    }
    // With no error the text is emptied and the label hidden, so an old message doesn't linger
    // after a later success.
    launchError_->setText(outsideText::wrappable(model_.launchError().value_or(QString()), launchError_->fontMetrics()));
    launchError_->setVisible(model_.launchError().has_value());
}

} // namespace ww
