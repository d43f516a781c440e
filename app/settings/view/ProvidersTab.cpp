/*
 * Shows a view model's key drafts, test results, local server state and save state, and passes the
 * user's edits and clicks back to it. The constructor builds one row per key provider, then the
 * local server's section and a footer, and connects the model's signals to the show methods, which
 * read the model afresh on each call. Edits go into drafts in the model, and saveIfChanged is the
 * one path from here to storing them. The show methods call one another where states depend on
 * each other: drafts and statuses also refresh the footer, and the on-device state also refreshes
 * the model list and the address note. A timer that runs only while the tab is shown has the model
 * check the server again.
 */
#include "app/settings/view/ProvidersTab.h"

#include "app/services/ondevice/OnDeviceReasonText.h"
#include "app/services/settings/LocalModelAddress.h"
#include "app/settings/view/FormLook.h"
#include "app/settings/view/UnsavedKeysQuestion.h"
#include "app/widgets/BusyButton.h"
#include "app/widgets/LinkLabel.h"
#include "app/widgets/Picker.h"
#include "core/async/Spawn.h"
#include "app/widgets/OutlinedCheckBox.h"
#include "app/widgets/OutsideText.h"

#include <QScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace ww {

namespace {

// The arguments are taken by value, so they live in the coroutine's own frame and don't depend on
// the lambda or the row that started it. The pointer is tested once, before the test begins; a
// model that is already gone by then means nothing is done.
QCoro::Task<> testIfAlive(QPointer<ProvidersViewModel> model, Provider provider)
{
    if (model)
        co_await model->testKey(provider);
}

} // namespace

// The widgets in the initializer list have no parent yet; they get one when their layouts are
// placed in the on-device section. The rows and sections must be complete before the first
// applyStrings and showDrafts at the end, which use all of them.
ProvidersTab::ProvidersTab(ProvidersViewModel &model, QWidget *parent)
    : QWidget(parent),
      model_(model),
      onDeviceToggle_(new OutlinedCheckBox),
      onDeviceHint_(formLook::caption(QString())),
      onDeviceReason_(formLook::caption(QString())),
      addressLabel_(new QLabel),
      addressField_(new QLineEdit),
      addressNote_(formLook::caption(QString(), formLook::Tone::red)),
      notLoopback_(formLook::caption(QString(), formLook::Tone::red)),
      modelLabel_(new QLabel),
      modelPicker_(new Picker)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    for (Provider provider : apiKeyProviders())
        buildRow(provider, content, column);

    QBoxLayout *onDeviceLayout = nullptr;
    onDeviceSection_ = formLook::section(QString(), &onDeviceLayout, content);
    auto *server = new QFormLayout;
    server->setContentsMargins(0, 0, 0, 0);
    server->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    addressField_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    addressField_->setMaxLength(static_cast<int>(maxLocalModelAddressLength)); // a longer one is never taken
    addressLabel_->setBuddy(addressField_);
    modelLabel_->setBuddy(modelPicker_);
    notLoopback_->setWordWrap(true);
    addressNote_->setWordWrap(true);
    server->addRow(addressLabel_, addressField_);
    // The empty label keeps both notes in the field column, directly under the address they speak
    // about. showAddressNote decides which of them is visible.
    server->addRow(QString(), addressNote_);
    server->addRow(QString(), notLoopback_);
    server->addRow(modelLabel_, modelPicker_);
    onDeviceLayout->addLayout(server);
    onDeviceLayout->addWidget(onDeviceToggle_);
    onDeviceLayout->addWidget(onDeviceHint_);
    onDeviceLayout->addWidget(onDeviceReason_);
    column->addWidget(onDeviceSection_);
    column->addStretch(1);
    // Only the rows and the on-device section scroll. The footer is laid out outside this page, so
    // Save, Revert and the message stay in view however long the content is.
    QScrollArea *form = new formLook::ScrollingPage(content, this);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);

    // Made after the form, so that the keyboard reaches the footer last.
    message_ = new formLook::TonedLabel(QString(), formLook::Tone::secondary, this);
    revert_ = new QPushButton(this);
    save_ = new QPushButton(this);
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 12);
    footer->setSpacing(8); // some styles lay buttons edge to edge
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    footer->addWidget(message_, 1);
    footer->addWidget(revert_);
    footer->addWidget(save_);
    save_->setDefault(true);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(form, 1);
    page->addWidget(divider);
    page->addLayout(footer);

    connect(save_, &QPushButton::clicked, this, &ProvidersTab::saveIfChanged);
    connect(revert_, &QPushButton::clicked, &model_, &ProvidersViewModel::revert);
    // toggled also fires when code moves the switch, so showOnDevice blocks it while showing the
    // model's value.
    connect(onDeviceToggle_, &QCheckBox::toggled, &model_, &ProvidersViewModel::setOnDeviceEnabled);
    // A draft like the keys: Save stores it, Revert drops it, Return saves as in a key field.
    connect(addressField_, &QLineEdit::textEdited, &model_, &ProvidersViewModel::setLocalModelAddressDraft);
    connect(addressField_, &QLineEdit::returnPressed, this, &ProvidersTab::saveIfChanged);
    // Sets only the interval; showEvent starts the timer and hideEvent stops it.
    serverCheck_.setInterval(serverCheckInterval);
    connect(&serverCheck_, &QTimer::timeout, &model_, &ProvidersViewModel::checkOnDevice);
    // The name is taken from the row's text, so the picker must list model names exactly as the
    // model gives them, without decoration or translation.
    connect(modelPicker_, &QComboBox::activated, this,
            [this](int index) { model_.setLocalModel(modelPicker_->itemText(index)); });
    connect(&model_, &ProvidersViewModel::localModelsChanged, this, &ProvidersTab::showLocalModels);

    connect(&model_, &ProvidersViewModel::draftsChanged, this, &ProvidersTab::showDrafts);
    connect(&model_, &ProvidersViewModel::statusChanged, this, &ProvidersTab::showStatuses);
    connect(&model_, &ProvidersViewModel::saveErrorChanged, this, &ProvidersTab::showFooter);
    connect(&model_, &ProvidersViewModel::justSavedChanged, this, &ProvidersTab::showFooter);
    connect(&model_, &ProvidersViewModel::onDeviceStatusChanged, this, &ProvidersTab::showOnDevice);
    connect(&model_, &ProvidersViewModel::onDeviceEnabledChanged, this, &ProvidersTab::showOnDevice);
    connect(&model_, &ProvidersViewModel::stringsChanged, this, &ProvidersTab::applyStrings);
    // A change of the busy state goes to showDrafts, not just to the footer, because the key
    // fields are also enabled or disabled there.
    connect(&model_, &ProvidersViewModel::busyChanged, this, &ProvidersTab::showDrafts);

    // applyStrings also brings up the statuses, the footer and the on-device part, since their
    // texts depend on the language. The field contents don't, so showDrafts has to follow for the
    // first fill.
    applyStrings();
    showDrafts();
}

// Creates the widgets without texts; applyStrings and the show methods fill them later through
// rows_. The box handed to the column owns the row's widgets, and Row only points to them.
void ProvidersTab::buildRow(Provider provider, QWidget *parent, QBoxLayout *column)
{
    QBoxLayout *layout = nullptr;
    Row row{};
    row.section = formLook::section(QString(), &layout, parent);
    row.field = new QLineEdit(row.section);
    // Masked, and kept from input methods that would learn or suggest it.
    row.field->setEchoMode(QLineEdit::Password);
    row.field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    row.field->setContextMenuPolicy(Qt::NoContextMenu);
    row.test = new QPushButton(row.section);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(row.field, 1);
    keyRow->addWidget(row.test);
    layout->addLayout(keyRow);

    row.statusRow = new QWidget(row.section);
    auto *statusLayout = new QHBoxLayout(row.statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(4);
    row.statusIcon = new QLabel(row.statusRow);
    row.status = formLook::caption(QString(), formLook::Tone::secondary, row.statusRow);
    statusLayout->addWidget(row.statusIcon, 0, Qt::AlignTop);
    statusLayout->addWidget(row.status, 1);
    layout->addWidget(row.statusRow);

    row.hint = formLook::caption(QString(), formLook::Tone::secondary, row.section);
    row.link = new LinkLabel(row.section);
    // The link takes the hint's caption font so that the two match on their shared line.
    row.link->setFont(row.hint->font());
    auto *hintRow = new QHBoxLayout;
    hintRow->setSpacing(4);
    hintRow->addWidget(row.hint, 1);
    hintRow->addWidget(row.link, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addLayout(hintRow);
    column->addWidget(row.section);

    // Return in a key field saves, but only while there is something to save; on a button it
    // presses that button.
    connect(row.field, &QLineEdit::returnPressed, this, &ProvidersTab::saveIfChanged);
    // textEdited reports typing but not setText, so showDrafts can fill the field without sending
    // the same text back as a new draft. The provider is captured by value because the handler
    // outlives this call.
    connect(row.field, &QLineEdit::textEdited, this, [this, provider](const QString &text) { model_.setDraft(provider, text); });
    // The test gets a guarded pointer to the model and nothing of the tab, so it can go on after
    // the tab is closed. Its result comes back through the model's statusChanged signal, not
    // through this handler.
    connect(row.test, &QPushButton::clicked, this, [this, provider] {
        // Not cancelled: an answer that arrives after the key changed is dropped by the model.
        spawn([model = QPointer<ProvidersViewModel>(&model_), provider] { return testIfAlive(model, provider); });
    });
    // emplace keeps the first entry for a key. A provider given twice would leave a second row on
    // the page that no show method ever updates, so each may be built only once.
    rows_.emplace(provider, row);
}

// Shared by the Save button and by Return in the key fields and the address field.
void ProvidersTab::saveIfChanged()
{
    // Return reaches this even while Save is disabled, so the button's state alone can't keep out
    // an empty or a second save.
    if (!model_.hasUnsavedChanges() || model_.isBusy())
        return;
    // A key the provider refused at its last test is stored only when the user says so.
    const std::vector<Provider> rejected = model_.failedDrafts(true);
    if (!rejected.empty()) {
        const std::unique_ptr<QMessageBox> question = rejectedKeyQuestion(model_.strings(), window());
        // exec runs its own event loop, so the model may change while the question is open. That
        // is why the unsaved and busy conditions are tested a second time before saving.
        switch (question->exec()) {
        case QMessageBox::Save:
            break;
        case QMessageBox::Discard:
            // Drops only the refused drafts, and other changes are still saved. If a refused key
            // was the only change, nothing is unsaved afterwards and the save below is skipped.
            // Any answer other than Save or Discard leaves all drafts as they are.
            model_.revertDrafts(rejected);
            break;
        default:
            return;
        }
    }
    // Starts at once; the model guards itself across the store's answer, the tab waits for nothing.
    if (model_.hasUnsavedChanges() && !model_.isBusy())
        model_.save();
}

// Sets the fixed texts itself and leaves those that depend on state to the show methods it calls
// at the end, so that each choice between texts is made in one place. What is typed in the fields
// stays untouched.
void ProvidersTab::applyStrings()
{
    const SettingsStrings &strings = model_.strings();
    for (auto &[provider, row] : rows_) {
        row.section->setTitle(strings.providerLabel(provider));
        row.field->setAccessibleName(strings.providerLabel(provider));
        row.field->setPlaceholderText(strings.keyPlaceholder);
        row.hint->setText(strings.providerKeyHint(provider));
        row.link->setLink(strings.getKey, strings.providerKeyURL(provider));
        // The visible text is the same in each row, so the provider is added for screen readers,
        // which could not tell the links apart otherwise. showStatuses does the same for the test
        // buttons.
        row.link->setAccessibleName(strings.getKey + QStringLiteral(" – ") + strings.providerLabel(provider));
    }
    onDeviceSection_->setTitle(strings.onDeviceTitle);
    onDeviceToggle_->setText(strings.onDeviceToggle);
    onDeviceHint_->setText(strings.onDeviceHint);
    addressLabel_->setText(strings.onDeviceAddress);
    addressField_->setAccessibleName(strings.onDeviceAddress);
    modelLabel_->setText(strings.onDeviceModel);
    modelPicker_->setAccessibleName(strings.onDeviceModel);
    revert_->setText(strings.revert);
    save_->setText(strings.saveKeys);
    showStatuses();
    showFooter();
    showOnDevice();
}

// Runs after each keystroke too, since an edit changes a draft and the model's signal leads back
// here.
void ProvidersTab::showDrafts()
{
    for (auto &[provider, row] : rows_) {
        // A provider without a draft shows an empty field; the count comes first because at()
        // throws for a missing key.
        const QString draft = model_.drafts().count(provider) ? model_.drafts().at(provider) : QString();
        // setText would move the cursor to the end and clear the undo history. A user typing in
        // the middle of a key gets back the same text, which is skipped here, so the cursor stays.
        if (row.field->text() != draft)
            row.field->setText(draft);
        // Until the stored keys arrive there is nothing to edit.
        row.field->setEnabled(!model_.isReading());
    }
    // One over the bound is not shown cut: the reason beside it says why it is not used.
    const QString address = model_.localModelAddressDraft();
    // An address of exactly the maximum length is shown; one character more leaves the field
    // empty, because the field's own limit would cut it to a different address. Emptying it by
    // setText sends no edit, so the model's draft keeps the long text.
    const QString shown = address.size() > maxLocalModelAddressLength ? QString() : address;
    if (addressField_->text() != shown)
        addressField_->setText(shown);
    showAddressNote();
    showFooter();
}

// Covers three cases per row. Without a status the line is hidden and the button offers the test.
// While testing, the line is hidden as well and the button shows the progress. With a result, the
// line shows an icon and a text.
void ProvidersTab::showStatuses()
{
    const SettingsStrings &strings = model_.strings();
    for (auto &[provider, row] : rows_) {
        const std::optional<KeyTestStatus> status = model_.status(provider);
        const bool testing = status && status->kind() == KeyTestStatus::Kind::testing;
        row.test->setText(testing ? strings.testing : strings.testKey);
        setBusy(row.test, testing);
        // The accessible name keeps the plain test wording even while the visible text says that
        // the test is running.
        row.test->setAccessibleName(strings.testKey + QStringLiteral(" – ") + strings.providerLabel(provider));
        const bool shown = status && !testing;
        row.statusRow->setVisible(shown);
        if (!shown)
            continue;
        // Whatever is neither testing nor valid counts as a failure here: red, with the status's
        // own message. A new kind of status would therefore look like an error until it is given a
        // case.
        const bool valid = status->kind() == KeyTestStatus::Kind::valid;
        const formLook::Tone tone = valid ? formLook::Tone::green : formLook::Tone::red;
        formLook::setTone(row.status, tone);
        row.status->setText(valid ? strings.testPassed : outsideText::wrappable(status->message(), row.status->fontMetrics()));
        // The icon is as high as a line of the status text. With a line height of 16 and a pixel
        // ratio of 2, the pixmap has 32 by 32 pixels and still takes up 16 by 16 in the layout.
        const int size = row.status->fontMetrics().height();
        const QString symbol = valid ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle.fill");
        row.statusIcon->setPixmap(formLook::symbolIcon(symbol, formLook::toneColor(*row.status, tone), size)
                                      .pixmap(QSize(size, size), devicePixelRatioF()));
    }
    showFooter();
}

// An error goes before the note that something was saved, so the two are never shown together.
// With neither, the text is cleared and the tone left as it was, which has no visible effect.
void ProvidersTab::showFooter()
{
    const SettingsStrings &strings = model_.strings();
    if (model_.saveError()) {
        message_->setText(*model_.saveError());
        formLook::setTone(message_, formLook::Tone::red);
    } else if (model_.justSaved()) {
        message_->setText(model_.justSavedAddressOnly() ? strings.addressSaved : strings.keysSaved);
        formLook::setTone(message_, formLook::Tone::secondary);
    } else {
        message_->clear();
    }
    // Revert follows the same condition as Save, so drafts can't be dropped through it while the
    // model is busy.
    const bool canSave = model_.hasUnsavedChanges() && !model_.isBusy();
    revert_->setEnabled(canSave);
    save_->setEnabled(canSave);
}

void ProvidersTab::showOnDevice()
{
    const OnDeviceStatus &status = model_.onDeviceStatus();
    // Kept while switched on, so that a server gone can be switched off.
    onDeviceToggle_->setVisible(status.isAvailable() || model_.onDeviceEnabled());
    // The reason shows only when the server is unavailable and the hint only when it is available,
    // so the two exclude each other.
    onDeviceReason_->setVisible(!status.isAvailable());
    if (const auto reason = status.unavailableReason()) {
        // Names the stored address, not the draft being typed, because the status is about the
        // server in use. If there is no reason, the old text stays in the label, which is hidden
        // then.
        const QString address = outsideText::elided(shownLocalModelAddress(model_.localModelAddress()), onDeviceReason_->fontMetrics());
        onDeviceReason_->setText(model_.strings().onDeviceUnavailable(*reason, address));
    }
    // Without this, showing the model's value would call setOnDeviceEnabled as if the user had
    // moved the switch.
    const QSignalBlocker block(onDeviceToggle_);
    onDeviceToggle_->setChecked(model_.onDeviceEnabled());
    showLocalModels();
}

void ProvidersTab::showLocalModels()
{
    showAddressNote();
    // An unavailable server counts as having no models, even if the model still holds a list, so
    // the picker is emptied and hidden below.
    const QStringList models = model_.onDeviceStatus().isAvailable() ? model_.localModels() : QStringList();
    {
        const QSignalBlocker block(modelPicker_);
        // The same list again, as the periodic check brings it, leaves an open list as it is.
        QStringList listed;
        for (int i = 0; i < modelPicker_->count(); ++i)
            listed << modelPicker_->itemText(i);
        if (listed != models) {
            modelPicker_->clear();
            modelPicker_->addItems(models);
        }
        // Filling an empty picker selects its first row by itself, so the choice has to be set
        // afterwards. With the models a and b and b chosen, the index is 1; with c chosen it is
        // -1, and no row is selected rather than a wrong one.
        const int current = static_cast<int>(models.indexOf(model_.localModel()));
        if (modelPicker_->currentIndex() != current)
            modelPicker_->setCurrentIndex(current);
    }
    modelLabel_->setVisible(!models.isEmpty());
    modelPicker_->setVisible(!models.isEmpty());
}

// Handles two separate questions: whether the draft differs from the stored address, and whether
// texts would leave this computer. Either note can show without the other. Called for draft
// changes as well as server changes, since the hint below depends on both.
void ProvidersTab::showAddressNote()
{
    const QString address = model_.localModelAddressDraft();
    const bool changed = model_.localModelAddressChanged();
    addressNote_->setVisible(changed);
    if (changed) {
        // A usable draft gets the neutral note that Save will apply it. A problem turns the note
        // red; one that is too long is named without the address, and any other problem quotes it,
        // shortened to fit.
        const std::optional<LocalModelAddressProblem> problem = localModelAddressProblem(address);
        const SettingsStrings &strings = model_.strings();
        formLook::setTone(addressNote_, problem ? formLook::Tone::red : formLook::Tone::secondary);
        if (!problem)
            addressNote_->setText(strings.addressDraft);
        else if (*problem == LocalModelAddressProblem::tooLong)
            addressNote_->setText(strings.onDeviceUnavailable(OnDeviceUnavailableReason::addressTooLong, QString()));
        else
            addressNote_->setText(strings.onDeviceUnavailable(OnDeviceUnavailableReason::notAnAddress,
                                                              outsideText::elided(address, addressNote_->fontMetrics())));
    }
    // Worked out once and used for both the warning and the hint, so that the two opposite
    // statements can't appear at the same time.
    const bool away = sendsElsewhere(address, model_.localModelAddress(), model_.localModelLeavesComputer());
    notLoopback_->setVisible(away);
    // The hint says the text stays on this computer.
    onDeviceHint_->setVisible(model_.onDeviceStatus().isAvailable() && !away);
    if (away) {
        const QString host = outsideText::elided(localModelUrl(address).host(), notLoopback_->fontMetrics());
        notLoopback_->setText(onDeviceNotLoopbackText(model_.strings().localizer(), host));
    }
}

void ProvidersTab::showEvent(QShowEvent *event)
{
    // The first check comes one interval after the tab appears, not at once, and then repeats.
    // Starting a timer that is already running only restarts its interval.
    serverCheck_.start();
    QWidget::showEvent(event);
}

void ProvidersTab::hideEvent(QHideEvent *event)
{
    // Switching to another settings tab hides this one too, so the server isn't asked while nobody
    // sees the answer.
    serverCheck_.stop();
    QWidget::hideEvent(event);
}

void ProvidersTab::changeEvent(QEvent *event)
{
    // The status icons are pixmaps painted in a fixed colour and must be made again for the new
    // palette; the toned labels take care of themselves.
    if (event->type() == QEvent::PaletteChange)
        showStatuses();
    QWidget::changeEvent(event);
}

} // namespace ww
