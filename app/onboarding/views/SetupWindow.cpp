/*
 * Shows a fixed-width window with three steps, a permission, an API key and a sentence to try a
 * correction on, above a footer button. The widgets are made once in build(); after that
 * applyTexts() and applyState() copy the view model into them, and input goes to the model, whose
 * change signals lead back to applyState(). The footer goes through leave(), which settles a typed
 * but unsaved key before the window's work is finished. Key tests and saves that have to be waited
 * for run as coroutines that check the model pointer before they start.
 */
#include "app/onboarding/views/SetupWindow.h"
#include "app/services/ondevice/OnDeviceReasonText.h"
#include "app/services/settings/LocalModelAddress.h"

#include "app/onboarding/views/Look.h"
#include "app/widgets/ReturnKey.h"
#include "app/onboarding/views/SymbolLabel.h"
#include "app/widgets/BusyButton.h"
#include "app/widgets/LinkLabel.h"
#include "app/widgets/OutsideText.h"
#include "app/widgets/Picker.h"
#include "app/widgets/ReturnPressesButton.h"
#include "core/async/Spawn.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

namespace {

// The width never changes; fitHeight() works out the height that the wrapped texts need at exactly
// this width.
constexpr int windowWidth = 460;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// One title2 line high, so the step icons grow with the desktop font.
int stepIconSize(const QWidget *widget)
{
    return QFontMetrics(look::font(look::TextStyle::title2, widget->font())).height();
}

// A free function rather than a coroutine lambda: parameters are copied into the coroutine's
// frame, while a lambda's captures would last only as long as the lambda object.
QCoro::Task<void> runKeyTest(QPointer<SetupViewModel> model)
{
    if (model)
        co_await model->testKey();
}

QCoro::Task<void> switchLocalModelOn(QPointer<SetupViewModel> model)
{
    if (model)
        co_await model->useLocalModel();
}

// Runs leave only after the draft was stored. Both arguments are taken by value because the caller
// has long returned when the save ends.
QCoro::Task<void> storeThenLeave(QPointer<SetupViewModel> model, std::function<void()> leave)
{
    if (!model)
        co_return;
    // A failed save keeps the window open with its message.
    // Awaited into a variable: a task awaited in the condition itself is never freed.
    const bool stored = co_await model->storeDraft();
    if (stored)
        leave();
}

} // namespace

// build() comes first because the two apply functions use the widgets it creates. They are then
// called once by hand, since the model signals only later changes.
SetupWindow::SetupWindow(SetupViewModel *model, std::function<void()> openAccessibilitySettings, QWidget *parent)
    : QWidget(parent), model_(model), openAccessibilitySettings_(std::move(openAccessibilitySettings))
{
    letReturnPressFocusedButtons();
    build();
    applyTexts();
    applyState();

    // A new language needs both: applyState() also picks its texts from the strings, such as the
    // footer's done or skip.
    connect(model_, &SetupViewModel::stringsChanged, this, [this] {
        applyTexts();
        applyState();
    });
    connect(model_, &SetupViewModel::accessibilityGrantedChanged, this, &SetupWindow::applyState);
    connect(model_, &SetupViewModel::keyPresentChanged, this, &SetupWindow::applyState);
    connect(model_, &SetupViewModel::keyWorksChanged, this, &SetupWindow::applyState);
    connect(model_, &SetupViewModel::keyStatusChanged, this, &SetupWindow::applyState);
    connect(model_, &SetupViewModel::saveErrorChanged, this, &SetupWindow::applyState);
    connect(model_, &SetupViewModel::providerChanged, this, &SetupWindow::applyState);
    // While the user types, the field already holds the draft. Setting the same text again would
    // throw the cursor to the end, so only a draft changed from elsewhere, such as one that was
    // discarded, is written back.
    connect(model_, &SetupViewModel::keyDraftChanged, this, [this](const QString &draft) {
        if (keyField_->text() != draft)
            keyField_->setText(draft);
    });
}

// Adds one row to root, an icon at the top left and a column of texts beside it that takes the
// remaining width. The new icon is handed back through the reference, and the caller fills the
// returned column.
QVBoxLayout *SetupWindow::step(QVBoxLayout *root, SymbolLabel *&icon, int spacing)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    icon = new SymbolLabel(this);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(spacing);
    row->addLayout(texts, 1);
    root->addLayout(row);
    return texts;
}

void SetupWindow::build()
{
    setFixedWidth(windowWidth);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(24, 24, 24, 24);
    root->setSpacing(16);

    intro_ = look::label({}, look::TextStyle::body, true, this);
    // Labels in this list get their secondary colour again in applyState(); one left out would
    // keep the colour of the theme it was created under.
    secondaryLabels_.push_back(intro_);
    root->addWidget(intro_);

    // The permission step.
    QVBoxLayout *permissionText = step(root, accessibilityIcon_, 6);
    accessibilityTitle_ = look::label({}, look::TextStyle::headline, false, this);
    accessibilityGranted_ = look::label({}, look::TextStyle::callout, true, this);
    accessibilityDetail_ = look::label({}, look::TextStyle::callout, true, this);
    secondaryLabels_.insert(secondaryLabels_.end(), {accessibilityGranted_, accessibilityDetail_});
    openSettings_ = new QPushButton(this);
    openSettings_->setAutoDefault(true);
    // The callback may be empty; the button then does nothing.
    connect(openSettings_, &QPushButton::clicked, this, [this] {
        if (openAccessibilitySettings_)
            openAccessibilitySettings_();
    });
    permissionText->addWidget(accessibilityTitle_);
    permissionText->addWidget(accessibilityGranted_);
    permissionText->addWidget(accessibilityDetail_);
    permissionText->addWidget(openSettings_, 0, Qt::AlignLeft);

    root->addWidget(divider(this));

    // The key step.
    QVBoxLayout *keyText = step(root, keyIcon_, 8);
    keyTitle_ = look::label({}, look::TextStyle::headline, false, this);
    keyDetail_ = look::label({}, look::TextStyle::callout, true, this);
    secondaryLabels_.push_back(keyDetail_);
    keyText->addWidget(keyTitle_);
    keyText->addWidget(keyDetail_);

    auto *providerRow = new QHBoxLayout;
    providerLabel_ = new QLabel(this);
    provider_ = new Picker(this);
    providerLabel_->setBuddy(provider_);
    // Each item carries its provider's number as data, so the order of the list need not match the
    // enum's values.
    for (const Provider provider : apiKeyProviders())
        provider_->addItem(SetupStrings::providerName(provider), QVariant::fromValue(static_cast<int>(provider)));
    // activated comes only from a choice by the user, not from setCurrentIndex() in applyState(),
    // so showing the model's provider does not set it again.
    connect(provider_, &QComboBox::activated, this, [this](int index) {
        model_->setProvider(static_cast<Provider>(provider_->itemData(index).toInt()));
    });
    providerRow->addWidget(providerLabel_);
    providerRow->addWidget(provider_);
    providerRow->addStretch(1);
    keyText->addLayout(providerRow);

    keyField_ = new QLineEdit(this);
    keyField_->setEchoMode(QLineEdit::Password);
    // Tells input methods and on-screen keyboards that this is sensitive text, to be neither shown
    // nor used for word prediction.
    keyField_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    keyTitle_->setBuddy(keyField_);
    // textEdited, unlike textChanged, stays silent on setText(), so a draft written back from the
    // model does not return to it as typing.
    connect(keyField_, &QLineEdit::textEdited, model_, &SetupViewModel::setKeyDraft);
    keyText->addWidget(keyField_);

    auto *buttons = new QHBoxLayout;
    test_ = new QPushButton(this);
    test_->setAutoDefault(true);
    // The inner lambda is no coroutine itself: it only passes its pointer on to runKeyTest(),
    // which holds its own copy while the test runs.
    connect(test_, &QPushButton::clicked, this, [this] { spawn([model = QPointer(model_)] { return runKeyTest(model); }); });
    save_ = new QPushButton(this);
    save_->setAutoDefault(true);
    connect(save_, &QPushButton::clicked, this, &SetupWindow::saveTypedKey);
    getKey_ = new LinkLabel(this);
    getKey_->setFont(look::font(look::TextStyle::caption, getKey_->font()));
    buttons->addWidget(test_);
    buttons->addWidget(save_);
    buttons->addWidget(getKey_);
    buttons->addStretch(1);
    keyText->addLayout(buttons);

    // Icon and text sit in one widget so that applyState() can show or hide the whole line at
    // once.
    status_ = new QWidget(this);
    auto *statusRow = new QHBoxLayout(status_);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(6);
    statusIcon_ = new SymbolLabel(status_);
    statusText_ = look::label({}, look::TextStyle::caption, false, status_);
    statusText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusRow->addWidget(statusIcon_, 0, Qt::AlignTop);
    statusRow->addWidget(statusText_, 1);
    keyText->addWidget(status_);

    // Where a key is asked for: the model on this computer needs none.
    localModel_ = look::label({}, look::TextStyle::callout, true, this);
    secondaryLabels_.push_back(localModel_);
    useLocalModel_ = new QPushButton(this);
    useLocalModel_->setAutoDefault(true);
    connect(useLocalModel_, &QPushButton::clicked, this,
            [this] { spawn([model = QPointer(model_)] { return switchLocalModelOn(model); }); });
    localModelAway_ = look::label({}, look::TextStyle::caption, false, this);
    localModelProblem_ = look::label({}, look::TextStyle::caption, true, this);
    localModelProblem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    keyText->addWidget(localModel_);
    keyText->addWidget(localModelAway_);
    keyText->addWidget(useLocalModel_, 0, Qt::AlignLeft);
    keyText->addWidget(localModelProblem_);
    // Asked here once for these two widgets. Where the model is not offered they stay hidden, as
    // applyState() touches them only when it is.
    const bool offered = model_->offersLocalModel();
    localModel_->setVisible(offered);
    useLocalModel_->setVisible(offered);
    connect(model_, &SetupViewModel::localModelChanged, this, &SetupWindow::applyState);

    root->addWidget(divider(this));

    // The last step: how a correction is made here, and a sentence to make the first one on.
    QVBoxLayout *tryText = step(root, tryIcon_, 8);
    tryTitle_ = look::label({}, look::TextStyle::headline, false, this);
    tryDetail_ = look::label({}, look::TextStyle::callout, true, this);
    secondaryLabels_.push_back(tryDetail_);
    trySample_ = new QLineEdit(this);
    tryText->addWidget(tryTitle_);
    tryText->addWidget(tryDetail_);
    tryText->addWidget(trySample_);

    root->addWidget(divider(this));

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    footer_ = new QPushButton(this);
    footer_->setDefault(true);
    // Finishing is handed over as a continuation, because leave() may first have to wait for a
    // save or an answer. By then the model may be gone, hence the guarded pointer.
    connect(footer_, &QPushButton::clicked, this, [this] {
        leave([model = QPointer(model_)] {
            if (model)
                model->finish();
        });
    });
    footer->addWidget(footer_);
    root->addLayout(footer);
}

// Sets the texts that depend on the language alone. The practice sentence belongs here and not in
// applyState(), which runs on every state change and would undo what the user has just corrected
// in it.
void SetupWindow::applyTexts()
{
    const SetupStrings &strings = model_->strings();
    setWindowTitle(strings.windowTitle);
    accessibilityTitle_->setText(strings.accessibilityTitle);
    accessibilityGranted_->setText(strings.accessibilityGranted);
    accessibilityDetail_->setText(strings.accessibilityDetail);
    openSettings_->setText(strings.openSystemSettings);
    keyTitle_->setText(strings.keyTitle);
    providerLabel_->setText(strings.provider);
    keyField_->setPlaceholderText(strings.keyPlaceholder);
    keyField_->setAccessibleName(strings.keyTitle);
    save_->setText(strings.saveKey);
    useLocalModel_->setText(strings.useLocalModel);
    tryTitle_->setText(strings.tryTitle);
    trySample_->setText(strings.trySample);
    trySample_->setAccessibleName(strings.trySampleName);
}

// Brings every state-dependent widget in line with the model, whatever changed, so it can be
// called at any time and repeatedly. It sets palettes on child widgets only, so it does not cause
// another PaletteChange of the window and call itself through changeEvent().
void SetupWindow::applyState()
{
    const SetupStrings &strings = model_->strings();
    const QPalette &palette = this->palette();
    const int iconSize = stepIconSize(this);
    const QColor green = look::tint(look::Tint::green, palette);
    const QColor red = look::tint(look::Tint::red, palette);
    // A colour set on a label no longer follows the theme, so it is worked out again from the
    // window's current palette.
    for (QLabel *label : secondaryLabels_)
        look::setTextColor(label, look::secondary(palette));

    const bool granted = model_->accessibilityGranted();
    // The symbol and its colour say nothing to a screen reader; the accessible name below carries
    // the same state in words.
    accessibilityIcon_->setSymbol(granted ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                                  granted ? green : look::secondary(palette), iconSize);
    accessibilityIcon_->setAccessibleName(granted ? strings.stepDone : strings.stepNotDone);
    accessibilityGranted_->setVisible(granted);
    accessibilityDetail_->setVisible(!granted);
    openSettings_->setVisible(!granted);

    // Green only for a key known to work; with the model on this computer on, the step is optional.
    intro_->setText(model_->intro());
    const SetupViewModel::KeyStep keyStep = model_->keyStep();
    const bool works = keyStep == SetupViewModel::KeyStep::done;
    const bool localOn = model_->localModelOn();
    // An optional step looks like an open one, an empty circle in the secondary colour; only its
    // accessible name tells the two apart.
    keyIcon_->setSymbol(works ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                        works ? green : look::secondary(palette), iconSize);
    keyIcon_->setAccessibleName(works                                          ? strings.stepDone
                                : keyStep == SetupViewModel::KeyStep::optional ? strings.stepOptional
                                                                               : strings.stepNotDone);
    keyDetail_->setText(model_->keyDetail());
    if (model_->offersLocalModel()) {
        localModel_->setText(localOn ? strings.localModelOn : strings.localModel);
        useLocalModel_->setVisible(!localOn);
        // The address as it is now: the settings may have changed it since the last try.
        const QString address = shownLocalModelAddress(model_->localModelAddress());
        const std::optional<OnDeviceUnavailableReason> problem = model_->localModelProblem();
        // With the local model on, an earlier problem is no longer of interest and stays hidden,
        // though its text is still kept up to date.
        localModelProblem_->setVisible(!localOn && problem);
        localModelProblem_->setText(problem ? strings.localModelUnavailable(
                                                  *problem, outsideText::elided(address, localModelProblem_->fontMetrics()))
                                            : QString());
        // A screen reader reads it whole: never one past the bound, which the text says is refused.
        const bool readable = problem && problem != OnDeviceUnavailableReason::addressTooLong;
        localModelProblem_->setAccessibleDescription(
            readable ? outsideText::elided(address, localModelProblem_->fontMetrics()) : QString());
        look::setTextColor(localModelProblem_, red);
        localModelAway_->setVisible(model_->localModelAway());
        // Only the host part of the address is named here, shortened to fit like the whole address
        // above.
        localModelAway_->setText(onDeviceNotLoopbackText(strings.localizer(), 
            outsideText::elided(localModelUrl(address).host(), localModelAway_->fontMetrics())));
        look::setTextColor(localModelAway_, red);
    } else {
        localModelProblem_->hide();
        localModelAway_->hide();
    }

    // Looked up by the provider's number, not by position. A provider missing from the list gives
    // -1, which leaves the picker without a selection.
    provider_->setCurrentIndex(provider_->findData(static_cast<int>(model_->provider())));
    provider_->setAccessibleName(strings.provider);
    getKey_->setLink(strings.getKey, SetupStrings::providerKeyURL(model_->provider()));

    // Before the first test there is no status, and an empty optional equals no value, so this is
    // false then.
    const bool testing = model_->keyStatus() == KeyTestStatus::testing();
    test_->setText(testing ? strings.testing : strings.testKey);
    setBusy(test_, testing);

    // The first case that holds: a save error, a passed test, a failed test, else nothing.
    const int captionIcon = QFontMetrics(statusText_->font()).height();
    // If a key passed its test but could not be saved, the save error is shown in red and the pass
    // is not mentioned. While a test is running with no save error, none of the cases holds and
    // the line is hidden.
    std::optional<std::pair<QString, bool>> status; // text, passed
    if (model_->saveError())
        status = {*model_->saveError(), false};
    else if (model_->keyStatus() && model_->keyStatus()->kind() == KeyTestStatus::Kind::valid)
        status = {strings.testPassed, true};
    else if (model_->keyStatus() && model_->keyStatus()->kind() == KeyTestStatus::Kind::invalid)
        status = {model_->keyStatus()->message(), false};
    status_->setVisible(status.has_value());
    if (status) {
        const QColor color = status->second ? green : red;
        statusIcon_->setSymbol(status->second ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle.fill"),
                               color, captionIcon);
        // The message can come from outside and may hold long unbroken runs; it has to wrap, since
        // the window cannot grow wider.
        statusText_->setText(outsideText::wrappable(status->first, statusText_->fontMetrics()));
        look::setTextColor(statusText_, color);
    }

    tryIcon_->setSymbol(QStringLiteral("keyboard"), look::secondary(palette), iconSize);
    tryDetail_->setText(model_->tryDetail());

    footer_->setText(model_->isComplete() ? strings.done : strings.skip);
    // Last, because the texts and visibilities set above decide the height.
    fitHeight();
}

void SetupWindow::fitHeight()
{
    // Wrapped texts decide the height at the fixed width; the window is exactly as tall as its content.
    layout()->activate();
    const int height = layout()->totalHeightForWidth(windowWidth);
    // Nothing is done when the window is already fixed at this height. The second test matters on
    // the first call: the height might match by chance while the limits are still open, and the
    // window could then be resized by hand.
    if (height != this->height() || minimumHeight() != maximumHeight())
        setFixedHeight(height);
}

void SetupWindow::keyPressEvent(QKeyEvent *event)
{
    // Key presses the focused child did not accept arrive here. Return in the practice sentence,
    // for example, ends up at the footer button.
    if (isPlainReturn(*event)) {
        // Return in the key field saves what was typed; anywhere else it is the footer button.
        if (focusWidget() == keyField_)
            model_->submitKeyDraft(); // starts now, with the draft as it is now
        else
            footer_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs then at once when there is no draft to settle, after a successful save, or after the user
// discards the key. If the save fails or the question is cancelled, then is never called and the
// window stays as it is.
void SetupWindow::leave(std::function<void()> then)
{
    switch (model_->draftOnLeave()) {
    case SetupViewModel::DraftOnLeave::nothing:
        then();
        return;
    case SetupViewModel::DraftOnLeave::save:
        storeThenLeave(QPointer(model_), then);
        return;
    case SetupViewModel::DraftOnLeave::ask:
        break;
    }
    // A key that failed its test is not kept by a mere press of Return.
    const bool failed = model_->keyStatus() && model_->keyStatus()->kind() == KeyTestStatus::Kind::invalid;
    const SetupStrings &strings = model_->strings();
    // The question does not block: this function returns while it is open, so the answer handler
    // keeps its own copy of then.
    askAboutTypedKey(strings.unsavedKeyQuestion, strings.unsavedKeyDetail, failed ? QMessageBox::Discard : QMessageBox::Save,
                     [this, then](int answer) {
                         if (answer == QMessageBox::Save) {
                             storeThenLeave(QPointer(model_), then);
                         } else if (answer == QMessageBox::Discard) {
                             // The draft is dropped before then() runs, so the discarded key is
                             // gone by the time the model finishes. Cancel matches neither branch
                             // and changes nothing.
                             model_->setKeyDraft(QString());
                             then();
                         }
                     });
}

// Saves at once when the key was not tested or its last test was no rejection; a test that failed
// in some other way does not hold it back. After a rejection, Save stores it all the same, Discard
// empties the draft and Cancel keeps it for further editing.
void SetupWindow::saveTypedKey()
{
    // A key the provider refused at its last test is stored only when the user says so.
    if (!model_->keyStatus() || !model_->keyStatus()->isRejection()) {
        model_->saveKey();
        return;
    }
    const SetupStrings &strings = model_->strings();
    askAboutTypedKey(strings.rejectedKeyQuestion, strings.rejectedKeyDetail, QMessageBox::Discard, [this](int answer) {
        if (answer == QMessageBox::Save)
            model_->saveKey();
        else if (answer == QMessageBox::Discard)
            model_->setKeyDraft(QString());
    });
}

// Asks one Save, Discard or Cancel question and hands the pressed button's value to answered.
// While a question is open a further one is ignored and its answered is never called, so nothing
// may depend on it being run.
void SetupWindow::askAboutTypedKey(const QString &text, const QString &detail, QMessageBox::StandardButton byDefault,
                                   std::function<void(int)> answered)
{
    if (question_)
        return;
    const SetupStrings &strings = model_->strings();
    question_ = new QMessageBox(QMessageBox::Question, strings.windowTitle, text,
                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question_->setAttribute(Qt::WA_DeleteOnClose);
    question_->setInformativeText(detail);
    question_->button(QMessageBox::Save)->setText(strings.saveKey);
    question_->button(QMessageBox::Discard)->setText(strings.discardKey);
    question_->button(QMessageBox::Cancel)->setText(strings.cancel);
    question_->setDefaultButton(byDefault);
    // Escape and closing the box count as Cancel, so neither can store or discard a key.
    question_->setEscapeButton(QMessageBox::Cancel);
    question_->setWindowModality(Qt::WindowModal);
    // With this window as the context object, no answer is delivered once the window is gone, so
    // handlers may use it.
    connect(question_, &QMessageBox::finished, this, std::move(answered));
    // Returns at once, unlike exec(), and blocks only this window; the answer comes later through
    // finished.
    question_->open();
}

// New colours and font sizes have to be set on the children again, and a new font also changes the
// height. ActivationChange comes when the window loses focus too, so only becoming active counts.
void SetupWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Coming back from the settings, the shortcut may be another one.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange
        || (event->type() == QEvent::ActivationChange && isActiveWindow()))
        applyState();
}

} // namespace ww
