/*
 * Builds the editor window's scrolling column and keeps it in step with the view model. User
 * actions call the model, and the model's change signals come back to the fill, show and update
 * methods, which write to the widgets without triggering the actions again. Filling a picker
 * replaces its entries and then restores the selection from the model. Separately, layout and size
 * changes are gathered into one queued report that first refits the text field to the room left
 * and then announces the column's new height.
 */
#include "app/editor/view/EditorWindow.h"

#include "app/editor/MainViewModel.h"
#include "app/editor/view/DeletePresetQuestion.h"
#include "app/editor/view/EditorView.h"
#include "app/editor/view/ErrorNotice.h"
#include "app/editor/view/Look.h"
#include "app/editor/view/NoTrayNotice.h"
#include "app/editor/view/PresetNamePrompt.h"
#include "app/editor/view/ReviewPanel.h"
#include "app/symbols/Symbols.h"
#include "app/widgets/Picker.h"
#include "app/widgets/ReturnPressesButton.h"
#include "core/async/Spawn.h"
#include "core/review/LanguageDetector.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ww {

namespace {

constexpr int columnMargin = 20;
const QKeySequence correctKeys(Qt::CTRL | Qt::Key_Return);

// The pointer is taken by value because a coroutine keeps its parameters in its own frame, where a
// reference could outlive what it refers to. If the model is gone before the body runs, nothing
// happens.
QCoro::Task<> runCorrection(QPointer<MainViewModel> model)
{
    if (model)
        co_await model->correct();
}

QToolButton *symbolButton(QWidget *parent, Qt::ToolButtonStyle style = Qt::ToolButtonIconOnly)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(style);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QComboBox *picker(QWidget *parent)
{
    auto *combo = new Picker(parent);
    // Together with a minimum length of 1, this keeps the entries out of the size hint. The width
    // that entries need is set separately by fitToEntries(), which has to run again after the
    // entries change.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(1);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

// A caption over its control, as wide as the row gives it.
QWidget *captioned(QLabel *caption, QWidget *control, QLayout *controls = nullptr)
{
    // Made without a parent; the layout the caller adds it to takes it over. When `controls` is
    // given, `control` must already be in that layout, because only the layout is added here.
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(caption);
    if (controls)
        layout->addLayout(controls);
    else
        layout->addWidget(control);
    // Ties the caption to the control itself, even when the control shares its line with buttons.
    caption->setBuddy(control);
    return column;
}

// A picker never narrower than its longest choosable entry, so no choice is cut off; the window's
// minimum width grows with it when a language needs more than 700.
void fitToEntries(QComboBox *combo)
{
    // Section headings are not selectable and are passed over, so a long heading does not widen
    // the picker.
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->model()->flags(combo->model()->index(i, 0)) & Qt::ItemIsSelectable)
            widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    }
    // The style adds its frame and arrow to the bare contents. A widest entry of 180 asks for
    // contents of 182, and the minimum width is whatever the style makes of that.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QSize contents(widest + 2, combo->fontMetrics().height());
    combo->setMinimumWidth(combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width());
}

// An invalid value, or one that no entry carries, gives index -1 and leaves the picker without a
// choice. Signals are blocked because this shows the model's state and is not a choice by the
// user.
void selectData(QComboBox *combo, const QVariant &value)
{
    const int index = value.isValid() ? combo->findData(value) : -1;
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
}

} // namespace

EditorWindow::EditorWindow(MainViewModel *model, QWidget *parent)
    : QScrollArea(parent), model_(model), column_(new QWidget)
{
    letReturnPressFocusedButtons();
    // The page is no stop of its own, which would show nothing; it scrolls to the control Tab reaches.
    setFocusPolicy(Qt::NoFocus);
    // The column takes the viewport's width and wraps within it. As there is no horizontal scroll
    // bar either, a window narrower than neededWidth() would cut the column off.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(column_);
    viewport()->setAutoFillBackground(false);
    column_->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(column_);
    layout->setContentsMargins(columnMargin, columnMargin, columnMargin, columnMargin);
    layout->setSpacing(16);
    // Made in reading order, which is the order Tab goes: the review's rows, made later, come last.
    layout->addWidget(makeHeader());
    noTrayNotice_ = new NoTrayNotice(column_);
    layout->addWidget(noTrayNotice_);
    // This row and the one after it are alternatives: fillModels() shows one and hides the other.
    pickerRow_ = makePickerRow();
    layout->addWidget(pickerRow_);
    noModelsRow_ = makeNoModelsRow();
    layout->addWidget(noModelsRow_);
    editor_ = new EditorView(column_);
    layout->addWidget(editor_);
    layout->addWidget(makeButtonRow());
    errorNotice_ = new ErrorNotice(model, column_);
    layout->addWidget(errorNotice_);
    reviewPanel_ = new ReviewPanel(model, column_);
    layout->addWidget(reviewPanel_);
    // The text the review gave back is what the user goes on with.
    connect(reviewPanel_, &ReviewPanel::textBackInField, editor_, [this] { editor_->setFocus(Qt::OtherFocusReason); });
    layout->addStretch(1);
    prompt_ = new PresetNamePrompt(this);
    // The column reports layout requests and the viewport reports resizes; eventFilter() turns
    // both into a height report.
    column_->installEventFilter(this);
    viewport()->installEventFilter(this);

    // Typed text makes a round trip: setInput() leads to inputChanged and showInput(), where
    // EditorView::setText() finds the same text and leaves the cursor alone.
    connect(editor_, &EditorView::textEdited, this, [this](const QString &text) {
        if (model_)
            model_->setInput(text);
    });
    // Qt treats Return and the keypad's Enter as different keys, so each needs its own shortcut.
    auto *shortcut = new QShortcut(correctKeys, this, this, &EditorWindow::startCorrection, Qt::WindowShortcut);
    auto *keypadShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this, this, &EditorWindow::startCorrection,
                                         Qt::WindowShortcut);
    Q_UNUSED(shortcut);
    Q_UNUSED(keypadShortcut);
    connect(prompt_, &QDialog::accepted, this, [this] {
        presetName_ = prompt_->nameField()->text();
        if (model_)
            model_->savePreset(presetName_);
    });

    connect(model_, &MainViewModel::inputChanged, this, &EditorWindow::showInput);
    connect(model_, &MainViewModel::availableModelsChanged, this, &EditorWindow::fillModels);
    connect(model_, &MainViewModel::modelIdChanged, this, &EditorWindow::showModelId);
    connect(model_, &MainViewModel::styleChanged, this, &EditorWindow::showStyle);
    connect(model_, &MainViewModel::languagePreferenceChanged, this, &EditorWindow::showLanguage);
    connect(model_, &MainViewModel::presetsChanged, this, &EditorWindow::fillPresets);
    connect(model_, &MainViewModel::selectedPresetIdChanged, this, &EditorWindow::showPreset);
    connect(model_, &MainViewModel::stringsChanged, this, &EditorWindow::applyStrings);
    // The four signals must have the same signature, or the list has no single type to loop over.
    // They all end in updateStates(), which reads the whole state afresh and so does not need to
    // know which of them fired.
    for (auto signal : {&MainViewModel::isLoadingChanged, &MainViewModel::isReadingKeyChanged, &MainViewModel::errorChanged,
                        &MainViewModel::reviewChanged})
        connect(model_, signal, this, &EditorWindow::updateStates);
    // A second connection for the same signal: the field's share of the screen height depends on
    // whether there is a review.
    connect(model_, &MainViewModel::reviewChanged, this, &EditorWindow::updateEditorHeight);

    // From here on the widgets exist and can be filled. applyStrings() comes before showInput() so
    // that the language picker already has the first entry that showInput() renames.
    updateIcons();
    applyStrings();
    showInput();
    updateEditorHeight();
}

QWidget *EditorWindow::makeHeader()
{
    auto *row = new QWidget(column_);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *icon = new QLabel(row);
    // The size is in logical pixels; passing the device pixel ratio yields a sharp image on scaled
    // displays.
    icon->setPixmap(QIcon(QStringLiteral(":/icons/org.wordwarden.Wordwarden.svg")).pixmap(QSize(32, 32), devicePixelRatioF()));
    icon->setFixedSize(32, 32);
    layout->addWidget(icon);
    appName_ = Look::styledLabel(Look::TextStyle::title2, row);
    appName_->setText(QStringLiteral("Wordwarden"));
    layout->addWidget(appName_);
    layout->addStretch(1);
    settings_ = symbolButton(row);
    settings_->setIconSize(QSize(20, 20));
    connect(settings_, &QToolButton::clicked, this, [this] {
        if (model_)
            model_->onOpenSettings();
    });
    layout->addWidget(settings_);
    return row;
}

QWidget *EditorWindow::makePickerRow()
{
    auto *row = new QWidget(column_);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    modelCaption_ = Look::styledLabel(Look::TextStyle::caption, row);
    styleCaption_ = Look::styledLabel(Look::TextStyle::caption, row);
    languageCaption_ = Look::styledLabel(Look::TextStyle::caption, row);
    presetCaption_ = Look::styledLabel(Look::TextStyle::caption, row);
    modelPicker_ = picker(row);
    stylePicker_ = picker(row);
    languagePicker_ = picker(row);
    presetPicker_ = picker(row);
    savePreset_ = symbolButton(row);
    deletePreset_ = symbolButton(row);

    auto *presetControls = new QHBoxLayout;
    presetControls->setSpacing(4);
    presetControls->addWidget(presetPicker_, 1);
    presetControls->addWidget(savePreset_);
    presetControls->addWidget(deletePreset_);

    // Equal stretch factors share out the spare width evenly. The preset column fits its two
    // buttons into its own share.
    layout->addWidget(captioned(modelCaption_, modelPicker_), 3);
    layout->addWidget(captioned(styleCaption_, stylePicker_), 3);
    layout->addWidget(captioned(languageCaption_, languagePicker_), 3);
    layout->addWidget(captioned(presetCaption_, presetPicker_, presetControls), 3);

    // `activated` fires only when the user chooses, unlike currentIndexChanged, so showing the
    // model's value does not come back as a choice. This holds for all four pickers.
    connect(modelPicker_, &QComboBox::activated, this, [this](int index) {
        // Headings carry no data and yield an empty id, which is ignored. A real choice goes to
        // the model for now and to the settings to be kept.
        const QString id = modelPicker_->itemData(index).toString();
        if (!model_ || id.isEmpty())
            return;
        model_->setModelId(id);
        model_->deps().settings->setModel(id);
    });
    connect(stylePicker_, &QComboBox::activated, this, [this](int index) {
        if (!model_)
            return;
        const auto style = static_cast<WritingStyle>(stylePicker_->itemData(index).toInt());
        model_->setStyle(style);
        model_->deps().settings->setStyle(style);
    });
    connect(languagePicker_, &QComboBox::activated, this, [this](int index) {
        if (model_)
            model_->setLanguagePreference(static_cast<LanguagePreference>(languagePicker_->itemData(index).toInt()));
    });
    connect(presetPicker_, &QComboBox::activated, this, [this](int index) {
        if (!model_)
            return;
        // The first entry carries a null id, which stands for no preset and is passed on as
        // nullopt.
        const QUuid id = presetPicker_->itemData(index).toUuid();
        model_->selectPreset(id.isNull() ? std::nullopt : std::optional(id));
    });
    connect(savePreset_, &QToolButton::clicked, this, &EditorWindow::openPresetPrompt);
    connect(deletePreset_, &QToolButton::clicked, this, &EditorWindow::askToDeletePreset);
    return row;
}

QWidget *EditorWindow::makeNoModelsRow()
{
    auto *row = new QWidget(column_);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    noModels_ = new QLabel(row);
    noModels_->setWordWrap(true);
    openSettings_ = new QPushButton(row);
    openSettings_->setAutoDefault(false);
    layout->addWidget(noModels_, 1);
    layout->addWidget(openSettings_);
    connect(openSettings_, &QPushButton::clicked, this, [this] {
        if (model_)
            model_->onOpenKeySettings();
    });
    return row;
}

QWidget *EditorWindow::makeButtonRow()
{
    auto *row = new QWidget(column_);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    help_ = symbolButton(row, Qt::ToolButtonTextBesideIcon);
    clear_ = symbolButton(row, Qt::ToolButtonTextBesideIcon);
    hint_ = Look::styledLabel(Look::TextStyle::caption, row);
    // No default button: Fusion frames one as it frames the focused button, so two would look focused.
    correct_ = new QPushButton(row);
    layout->addWidget(help_);
    layout->addWidget(clear_);
    layout->addStretch(1);
    layout->addWidget(hint_);
    layout->addWidget(correct_);
    connect(help_, &QToolButton::clicked, this, [this] {
        if (model_)
            model_->onOpenHelp();
    });
    connect(clear_, &QToolButton::clicked, this, [this] {
        if (model_)
            model_->clear();
    });
    connect(correct_, &QPushButton::clicked, this, &EditorWindow::startCorrection);
    return row;
}

// Example: at a visible height of 1000 the field may take 800, or 300 beside a review. With room
// for only 250 it gets 250, and with room for 40 it still gets the minimum of 90. An unknown
// screen height counts as 800, which gives 640 without a review.
int EditorWindow::editorMaxHeight(std::optional<int> visibleHeight, bool hasReview, std::optional<int> roomForEditor)
{
    const double height = visibleHeight.value_or(800);
    const int share = static_cast<int>(std::floor(height * (hasReview ? 0.3 : 0.8)));
    return std::max(roomForEditor ? std::min(share, *roomForEditor) : share, EditorView::minimumBoxHeight);
}

void EditorWindow::setScreenRoom(std::optional<int> visibleHeight, std::optional<int> columnRoom)
{
    // Repeated reports of the same room stop here and cause no new layout.
    if (visibleHeight == visibleHeight_ && columnRoom == columnRoom_)
        return;
    visibleHeight_ = visibleHeight;
    columnRoom_ = columnRoom;
    updateEditorHeight();
}

void EditorWindow::startCorrection()
{
    // The shortcuts come here without passing the button, so its disabled state does not stop them
    // and the condition is tested again.
    if (!model_ || !model_->canCorrect())
        return;
    // The lambda copies model_ and does not capture the window, so the running task does not
    // depend on the window staying alive.
    spawn([model = model_] { return runCorrection(model); });
}

void EditorWindow::showNoTrayNotice()
{
    noTrayNotice_->show();
}

void EditorWindow::openPresetPrompt()
{
    // The name is emptied before each opening, so the last one typed does not reappear.
    presetName_.clear();
    prompt_->nameField()->setText(presetName_);
    prompt_->applyStrings(model_->strings());
    prompt_->open();
    prompt_->nameField()->setFocus();
}

void EditorWindow::askToDeletePreset()
{
    if (!model_ || !model_->selectedPresetId())
        return;
    const std::vector<Preset> &presets = model_->presets();
    const auto chosen = std::find_if(presets.begin(), presets.end(),
                                     [&](const Preset &preset) { return preset.id == *model_->selectedPresetId(); });
    if (chosen == presets.end())
        return;
    // The question is answered later, when the preset list may have changed and `chosen` may no
    // longer be valid. The id is therefore copied and is all that the answer handler keeps.
    const QUuid id = chosen->id;
    deleteQuestion_ = ww::deletePresetQuestion(model_->strings(), chosen->name, this);
    // Cancel has another role and falls through without effect. The box deletes itself on closing,
    // which is why its pointer is tested as well.
    connect(deleteQuestion_, &QMessageBox::buttonClicked, this, [this, id](QAbstractButton *button) {
        // Only the preset asked about, and only while it is still the chosen one.
        if (model_ && deleteQuestion_ && deleteQuestion_->buttonRole(button) == QMessageBox::DestructiveRole
            && model_->selectedPresetId() == id)
            model_->deletePreset();
    });
    // open() returns at once; the answer arrives through the connection above, which must be in
    // place first.
    deleteQuestion_->open();
}

// Also called when the language changes while the window is open. The pickers are refilled because
// their entries contain translated words, and each fill method restores its own selection.
// updateStates() follows for the correct button, whose wording depends on what the model is doing.
void EditorWindow::applyStrings()
{
    const MainStrings &s = model_->strings();
    Look::setToolTipName(settings_, s.openSettings);
    modelCaption_->setText(s.model);
    styleCaption_->setText(s.style);
    languageCaption_->setText(s.language);
    presetCaption_->setText(s.preset);
    Look::setToolTipName(modelPicker_, s.model);
    Look::setToolTipName(stylePicker_, s.style);
    Look::setToolTipName(languagePicker_, s.language);
    Look::setToolTipName(presetPicker_, s.preset);
    Look::setToolTipName(savePreset_, s.savePreset);
    Look::setToolTipName(deletePreset_, s.deletePreset);
    noModels_->setText(s.noModels);
    noTrayNotice_->applyStrings(s);
    Look::setTitle(openSettings_, s.addKey);
    editor_->setPlaceholder(s.inputPlaceholder, s.inputName);
    Look::setTitle(help_, s.help);
    Look::setTitle(clear_, s.clear);
    // Our own words for the key: Qt's German names it "Strg+Return", where users read "Strg+Eingabe".
    hint_->setText(s.correctShortcut);
    hint_->setAccessibleName(hint_->text());
    correct_->setToolTip(hint_->text());
    prompt_->applyStrings(s);
    fillModels();
    fillStyles();
    fillLanguages();
    fillPresets();
    updateStates();
}

void EditorWindow::fillModels()
{
    const bool empty = model_->availableModels().empty();
    pickerRow_->setVisible(!empty);
    noModelsRow_->setVisible(empty);

    // Clearing and adding entries moves the current index by itself; blocked, these steps stay
    // unseen by listeners until showModelId() sets the real selection.
    const QSignalBlocker blocker(modelPicker_);
    modelPicker_->clear();
    // Headings need their own flags and font, which are set on the items of a standard item model.
    auto *items = qobject_cast<QStandardItemModel *>(modelPicker_->model());
    auto addSection = [&](const QString &heading, const std::vector<ModelInfo> &models) {
        // An empty group gets no heading, so with only free models the list starts with their
        // heading.
        if (models.empty())
            return;
        modelPicker_->addItem(heading);
        QStandardItem *headingItem = items->item(modelPicker_->count() - 1);
        // Without flags the heading can be neither highlighted nor chosen, and fitToEntries()
        // leaves it out of the width.
        headingItem->setFlags(Qt::NoItemFlags);
        QFont bold = modelPicker_->font();
        bold.setWeight(QFont::DemiBold);
        headingItem->setFont(bold);
        for (const ModelInfo &info : models)
            modelPicker_->addItem(model_->strings().modelName(info), info.id);
    };
    addSection(model_->strings().paidModels, model_->paidModels());
    addSection(model_->strings().freeModels, model_->freeModels());
    fitToEntries(modelPicker_);
    showModelId();
}

void EditorWindow::fillStyles()
{
    // As with the other pickers, the order is block, clear, add, fit the width, then restore the
    // selection that clear() dropped.
    const QSignalBlocker blocker(stylePicker_);
    stylePicker_->clear();
    for (WritingStyle style : allCases<WritingStyle>())
        stylePicker_->addItem(model_->strings().styleName(style), static_cast<int>(style));
    fitToEntries(stylePicker_);
    showStyle();
}

// Detects anew on every call and keeps no result, so the entry matches the model's input at the
// time of the call. Callers have to ask again after the input or the strings change.
QString EditorWindow::automaticLanguageEntry() const
{
    // The detector's verdict on the text as typed; no verdict (no text, too little of it) is not named.
    const MainStrings &s = model_->strings();
    const DetectedLanguage verdict = LanguageDetector::detect(model_->input());
    return verdict == DetectedLanguage::unknown ? s.autoLanguageUndetected : s.autoLanguage(s.languageName(verdict));
}

void EditorWindow::fillLanguages()
{
    const QSignalBlocker blocker(languagePicker_);
    const MainStrings &s = model_->strings();
    const QString automatic = automaticLanguageEntry();
    // Entries are added only once; later calls rename them in place, so their data and order stay.
    // Row 0 is the automatic entry, a position that showInput() relies on.
    if (languagePicker_->count() == 0) {
        languagePicker_->addItem(automatic, static_cast<int>(LanguagePreference::automatic));
        for (DetectedLanguage language : {DetectedLanguage::en, DetectedLanguage::tr, DetectedLanguage::de, DetectedLanguage::fr,
                                          DetectedLanguage::mixed}) {
            // The two enums are matched by raw value and the result is dereferenced unchecked. A
            // language added to this list therefore needs a LanguagePreference with the same raw
            // value.
            const auto preference = *fromRaw<LanguagePreference>(rawValue(language));
            languagePicker_->addItem(s.languageName(language), static_cast<int>(preference));
        }
    } else {
        languagePicker_->setItemText(0, automatic);
        for (int i = 1; i < languagePicker_->count(); ++i) {
            const auto preference = static_cast<LanguagePreference>(languagePicker_->itemData(i).toInt());
            // The same match in reverse: entries after row 0 must hold a preference that has a
            // DetectedLanguage of equal raw value. The automatic entry is left out by starting at
            // 1.
            languagePicker_->setItemText(i, s.languageName(*fromRaw<DetectedLanguage>(rawValue(preference))));
        }
    }
    fitToEntries(languagePicker_);
    showLanguage();
}

void EditorWindow::fillPresets()
{
    const QSignalBlocker blocker(presetPicker_);
    presetPicker_->clear();
    // A null id marks the entry for no preset; showPreset() looks for the same null id when
    // nothing is selected.
    presetPicker_->addItem(model_->strings().customPreset, QUuid());
    for (const Preset &preset : model_->presets())
        presetPicker_->addItem(preset.name, preset.id);
    fitToEntries(presetPicker_);
    showPreset();
}

// A model id missing from the list leaves the picker blank, as selectData() then finds no entry.
void EditorWindow::showModelId() { selectData(modelPicker_, model_->modelId()); }
void EditorWindow::showStyle() { selectData(stylePicker_, static_cast<int>(model_->style())); }
void EditorWindow::showLanguage() { selectData(languagePicker_, static_cast<int>(model_->languagePreference())); }

void EditorWindow::showPreset()
{
    const std::optional<QUuid> &id = model_->selectedPresetId();
    // Wrapped in a QVariant even when null: an invalid variant would clear the picker, while a
    // null id finds the first entry.
    selectData(presetPicker_, id ? QVariant(*id) : QVariant(QUuid()));
    deletePreset_->setEnabled(id.has_value());
}

void EditorWindow::showInput()
{
    editor_->setText(model_->input());
    // The automatic entry names the detected language, so it can change with the text, and a
    // longer name may need a wider picker. The entry is renamed without touching the selection.
    if (languagePicker_->count() > 0) {
        languagePicker_->setItemText(0, automaticLanguageEntry());
        fitToEntries(languagePicker_);
    }
    updateStates();
}

void EditorWindow::updateStates()
{
    const bool loading = model_->isLoading();
    const MainStrings &s = model_->strings();
    // Reading the key wins over loading, so while both hold the button speaks of the key.
    correct_->setText(model_->isReadingKey() ? s.readingKey : loading ? s.correcting : s.correct);
    correct_->setAccessibleName(correct_->text());
    correct_->setEnabled(model_->canCorrect());
    // Clearing needs something to clear, be it text, a review or an error, and waits until no
    // correction is running.
    clear_->setEnabled(!loading && (!model_->input().isEmpty() || model_->review() || model_->error()));
    languagePicker_->setEnabled(!loading);
    // New button words or a shown error can change the column's height or its minimum width.
    scheduleHeightReport();
}

void EditorWindow::updateEditorHeight()
{
    std::optional<int> room;
    // What the field may take is the room minus everything else in the column. With a room of 700
    // and contents of 520, of which the field has 120, the rest takes 400 and the field may grow
    // to 300. Without a known room only the share of the screen counts.
    if (columnRoom_)
        room = *columnRoom_ - (contentHeight() - editor_->boxHeight());
    editor_->setMaxHeight(editorMaxHeight(visibleHeight_, model_->review().has_value(), room));
}

void EditorWindow::updateIcons()
{
    // The icons are made in a fixed colour and do not follow the palette, so changeEvent() calls
    // this again after a palette change.
    const QColor text = palette().color(QPalette::ButtonText);
    settings_->setIcon(symbolIcon(QStringLiteral("gearshape"), text));
    savePreset_->setIcon(symbolIcon(QStringLiteral("plus"), text));
    deletePreset_->setIcon(symbolIcon(QStringLiteral("minus"), text));
    help_->setIcon(symbolIcon(QStringLiteral("questionmark.circle"), text));
    clear_->setIcon(symbolIcon(QStringLiteral("xmark.circle"), text));
    const QColor secondary = Look::secondaryText(palette());
    for (QLabel *caption : {modelCaption_, styleCaption_, languageCaption_, presetCaption_, hint_, noModels_})
        Look::setTextColor(caption, secondary);
}

void EditorWindow::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateIcons();
}

// Asks the layout and not the column's own height, since the column is stretched to fill a taller
// viewport. Wrapped labels make the height depend on the width, so it is worked out for the
// viewport's current width.
int EditorWindow::contentHeight() const
{
    QLayout *layout = column_->layout();
    const int width = viewport()->width();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

int EditorWindow::neededWidth() const
{
    // The scroll bar's width is counted even while the bar is hidden, so that its appearance does
    // not push the column below its minimum.
    return column_->layout()->totalMinimumSize().width() + verticalScrollBar()->sizeHint().width();
}

bool EditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A layout request means that something inside the column changed its size needs; a viewport
    // resize can rewrap text. Both are only observed, and the event goes on as usual.
    if ((watched == column_ && event->type() == QEvent::LayoutRequest) || (watched == viewport() && event->type() == QEvent::Resize))
        scheduleHeightReport();
    return QScrollArea::eventFilter(watched, event);
}

void EditorWindow::scheduleHeightReport()
{
    // Reported after the layout pass that produced it, once per turn of the event loop.
    if (reportQueued_)
        return;
    // Set until the queued call runs, so ten layout requests in one turn still lead to a single
    // report.
    reportQueued_ = true;
    // With the window as context object, Qt drops the queued call if the window is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before the work below, because changing the field's height can request
            // another layout, and that one must be able to queue a fresh report.
            reportQueued_ = false;
            // What the rest of the column takes may have changed: an error, a review, a rewrap.
            updateEditorHeight();
            const int height = contentHeight();
            const int width = neededWidth();
            // Unchanged sizes are not announced, which lets the exchange between a listener that
            // resizes the window and this report come to rest. A change in width alone also emits,
            // although the signal carries only the height.
            if (height != reportedHeight_ || width != reportedWidth_) {
                reportedHeight_ = height;
                reportedWidth_ = width;
                emit contentHeightChanged(height);
            }
        },
        Qt::QueuedConnection);
}

} // namespace ww
