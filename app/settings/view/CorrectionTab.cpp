/*
 * Ties three controls to the settings store in both directions. What the user picks or types is
 * written to the store at once, and the store's change signals call the show methods, which bring
 * the controls into line. Signal blockers and text comparisons keep an update from the store from
 * being written back as if the user had made it. A language change renews the labels and style
 * names in place and rebuilds the model list.
 */
#include "app/settings/view/CorrectionTab.h"

#include "app/settings/CorrectionModelChoice.h"
#include "app/settings/view/FormLook.h"
#include "app/widgets/Picker.h"
#include "app/textedit/ExactTextEdit.h"

#include <QScrollArea>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ww {

CorrectionTab::CorrectionTab(SettingsStore &settings, ProvidersViewModel &providers, SettingsLocalization &localization,
                             QWidget *parent)
    : QWidget(parent),
      settings_(settings),
      providers_(providers),
      localization_(localization),
      modelLabel_(new QLabel(this)),
      model_(new Picker(this)),
      noModels_(formLook::caption(QString(), formLook::Tone::secondary, this)),
      styleLabel_(new QLabel(this)),
      style_(new Picker(this)),
      rules_(new ExactTextEdit(this)),
      rulesHint_(formLook::caption(QString(), formLook::Tone::secondary, this))
{
    // Has no parent yet; the scroll area made below takes ownership of it.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);

    QBoxLayout *pickerLayout = nullptr;
    QGroupBox *pickers = formLook::section(QString(), &pickerLayout, content);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(modelLabel_, model_);
    form->addRow(styleLabel_, style_);
    modelLabel_->setBuddy(model_);
    styleLabel_->setBuddy(style_);
    pickerLayout->addWidget(noModels_);
    pickerLayout->addLayout(form);
    column->addWidget(pickers);
    // The items carry only their value for now. They must exist before applyStrings(), which walks
    // them to fill in the names.
    for (WritingStyle style : allCases<WritingStyle>())
        style_->addItem(QString(), int(style));

    QBoxLayout *rulesLayout = nullptr;
    rulesSection_ = formLook::section(QString(), &rulesLayout, content);
    rules_->setMinimumHeight(120);
    // Tab leaves the editor instead of typing a tab, so the keyboard can move past it.
    rules_->setTabChangesFocus(true);
    rulesLayout->addWidget(rules_);
    rulesLayout->addWidget(rulesHint_);
    column->addWidget(rulesSection_, 1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new formLook::ScrollingPage(content, this));

    // activated comes only from a choice by the user, not from setCurrentIndex(), so filling the
    // picker stores nothing.
    connect(model_, &QComboBox::activated, this, [this](int index) { settings_.setModel(model_->itemData(index).toString()); });
    connect(style_, &QComboBox::activated, this, [this](int index) { settings_.setStyle(WritingStyle(style_->itemData(index).toInt())); });
    connect(rules_, &QPlainTextEdit::textChanged, this, [this] {
        // The comparison stops a loop: storing the rules signals customRulesChanged, which leads
        // back through showRules() to this editor.
        if (const QString rules = rules_->text(); rules != settings_.customRules())
            settings_.setCustomRules(rules);
    });

    connect(&providers_, &ProvidersViewModel::availableModelsChanged, this, &CorrectionTab::showModels);
    connect(&settings_, &SettingsStore::modelChanged, this, &CorrectionTab::showModels);
    connect(&settings_, &SettingsStore::styleChanged, this, &CorrectionTab::showStyle);
    connect(&settings_, &SettingsStore::customRulesChanged, this, &CorrectionTab::showRules);
    connect(&localization_, &SettingsLocalization::stringsChanged, this, &CorrectionTab::applyStrings);
    // Model names depend on the language too, and they are set only while the list is built.
    connect(&localization_, &SettingsLocalization::stringsChanged, this, &CorrectionTab::showModels);

    // There is no call to showStyle() here because applyStrings() ends with one.
    applyStrings();
    showModels();
    showRules();
}

void CorrectionTab::applyStrings()
{
    const SettingsStrings &strings = localization_.strings();
    modelLabel_->setText(strings.defaultModel);
    noModels_->setText(strings.noModels);
    styleLabel_->setText(strings.defaultStyle);
    // Each name is found by the value in the item's data, not by its position, so the order of the
    // items is free. Changing the text in place keeps the selection.
    for (int i = 0; i < style_->count(); ++i)
        style_->setItemText(i, strings.styleName(WritingStyle(style_->itemData(i).toInt())));
    model_->setAccessibleName(strings.defaultModel);
    style_->setAccessibleName(strings.defaultStyle);
    rulesSection_->setTitle(strings.customRules);
    rules_->setAccessibleName(strings.customRules);
    rulesHint_->setText(strings.customRulesHint);
    showStyle();
}

void CorrectionTab::showModels()
{
    const std::vector<ModelInfo> &models = providers_.availableModels();
    const bool none = models.empty();
    // Without a usable model the caption stands in for the label and picker, which would otherwise
    // show an empty list.
    noModels_->setVisible(none);
    modelLabel_->setVisible(!none);
    model_->setVisible(!none);
    // clear() and the first addItem() both move the current index. The block lasts until the
    // method returns, so neither these steps nor the final selection are signalled.
    const QSignalBlocker block(model_);
    model_->clear();
    for (const ModelInfo &model : models)
        model_->addItem(localization_.strings().modelName(model), model.id);
    // The store follows the keys once they are read; before, a stored model that is not usable shows the first that is.
    model_->setCurrentIndex(model_->findData(selectedModel(settings_.model(), models)));
}

void CorrectionTab::showStyle()
{
    const QSignalBlocker block(style_);
    // The value is looked up as int, the type under which the constructor stored it in the item
    // data.
    style_->setCurrentIndex(style_->findData(int(settings_.style())));
}

void CorrectionTab::showRules()
{
    // While the user types, the store's signal arrives here with the text the editor already
    // holds; setting it again would rewrite the editor under the cursor.
    if (rules_->text() == settings_.customRules())
        return;
    // Keeps textChanged from carrying the store's own text back to it.
    const QSignalBlocker block(rules_);
    rules_->setText(settings_.customRules());
}

} // namespace ww
