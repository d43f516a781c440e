/*
 * Shows one global shortcut and replaces it, either with a key press captured here or through the
 * desktop portal's dialog. Starting to record pauses the package's shortcuts and grabs the
 * keyboard for the button; the event filter then hands presses to recordKey(), which stores,
 * removes, cancels or keeps waiting. Storing, cancelling and losing focus all leave through
 * stopRecording(), which undoes the pause and the grab. refresh() derives texts and button states
 * from the package and the recording fields, so it follows each change to them.
 */
#include "app/settings/shortcut/ShortcutRecorder.h"

#include "app/settings/shortcut/CommandShortcutPanel.h"
#include "app/symbols/Symbols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ww {

namespace {

bool isModifierKey(int key)
{
    // A modifier pressed alone arrives as a key of its own; these keys only update the preview and
    // never complete a shortcut.
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_AltGr;
}

} // namespace

ShortcutRecorderStrings ShortcutRecorderStrings::from(const Localizer &localizer)
{
    // Filled by position: the order must match the fields of the struct. All are strings, so the
    // compiler would not notice two of them swapped.
    return {localizer.text(QStringLiteral("settings.shortcut")), localizer.text(QStringLiteral("shortcutRecorder.record")), localizer.text(QStringLiteral("shortcutRecorder.prompt")),
            localizer.text(QStringLiteral("shortcutRecorder.clear")), localizer.text(QStringLiteral("shortcutRecorder.unavailable")),
            localizer.text(QStringLiteral("shortcutRecorder.portalHint")), localizer.text(QStringLiteral("shortcutRecorder.portalAsking")),
            localizer.text(QStringLiteral("shortcutRecorder.portalChoose")), localizer.text(QStringLiteral("shortcutRecorder.portalRefused"))};
}

ShortcutRecorder::ShortcutRecorder(GlobalShortcuts &shortcuts, ShortcutName name, ShortcutRecorderStrings strings,
                                   const Localizer *localizer, QWidget *parent)
    : QWidget(parent), shortcuts_(shortcuts), name_(std::move(name)), strings_(std::move(strings)),
      button_(new QPushButton(this)), clearButton_(new QToolButton(this)), warning_(new QLabel(this))
{
    // The filter sees the button's key events before the button does; otherwise Space would click
    // it during a recording.
    button_->installEventFilter(this);
    clearButton_->setAutoRaise(true);
    // A square as tall as the record button, with a glyph of the style's size: left to itself the
    // tool button shrinks to the fallback icon's few pixels.
    clearButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    warning_->setWordWrap(true);
    warning_->setForegroundRole(QPalette::PlaceholderText);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_, 1);
    row->addWidget(clearButton_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(warning_);
    if (localizer) {
        panel_ = new CommandShortcutPanel(shortcuts_, *localizer, this);
        layout->addWidget(panel_);
    }
    portalChange_ = shortcuts_.onPortalChange([this] { refresh(); });

    // A push button held down while it records: a check box to screen readers it would be.
    connect(button_, &QPushButton::clicked, this, [this] {
        // While the portal holds, binds or has declined the shortcut, a click asks the portal and
        // no recording starts here.
        if (portalKeepsIt() || portalDeclined()) {
            button_->setChecked(false);
            shortcuts_.changeThroughPortal(name_);
            return;
        }
        // A second click during a recording cancels it and leaves the stored shortcut as it was.
        recording_ ? stopRecording() : startRecording();
    });
    connect(clearButton_, &QToolButton::clicked, this, [this] { store(std::nullopt); });
    refresh();
}

ShortcutRecorder::~ShortcutRecorder()
{
    // The pause lives in the package, which outlives this widget: a recorder destroyed while
    // recording would leave the shortcuts paused.
    if (recording_)
        shortcuts_.setPaused(false);
}

void ShortcutRecorder::setStrings(ShortcutRecorderStrings strings, const Localizer *localizer)
{
    strings_ = std::move(strings);
    // Without a localizer the panel keeps its earlier texts; without a panel there is nothing to
    // translate.
    if (panel_ && localizer)
        panel_->setLocalizer(*localizer);
    refresh();
}

bool ShortcutRecorder::portalKeepsIt() const
{
    const PortalBinding binding = shortcuts_.portalBinding(name_);
    return binding == PortalBinding::bound || binding == PortalBinding::asking;
}

bool ShortcutRecorder::portalDeclined() const
{
    return shortcuts_.portalBinding(name_) == PortalBinding::declined;
}

void ShortcutRecorder::startRecording()
{
    // Set first, because the event filter ignores everything until it is true. The held modifiers
    // are reset so that the prompt appears, not a remainder of the previous recording.
    recording_ = true;
    heldModifiers_ = {};
    shortcuts_.setPaused(true);
    button_->setDown(true);
    button_->setFocus(Qt::OtherFocusReason);
    // Key events now go to the button, where the filter sits, until stopRecording() releases them.
    button_->grabKeyboard();
    refresh();
}

void ShortcutRecorder::stopRecording()
{
    // store() also comes here from the clear button, when nothing is being recorded and there is
    // no grab or pause to undo.
    if (!recording_)
        return;
    // Cleared before the calls below, so a focus event they might cause finds the recording
    // already over.
    recording_ = false;
    button_->releaseKeyboard();
    button_->setDown(false);
    shortcuts_.setPaused(false);
    refresh();
}

void ShortcutRecorder::store(std::optional<Shortcut> shortcut)
{
    // Ends the recording first, so the package is no longer paused when it receives the new value.
    // The refresh() after it then shows the new shortcut and whether it could be registered.
    stopRecording();
    shortcuts_.setShortcut(name_, shortcut);
    refresh();
    emit shortcutChanged();
}

void ShortcutRecorder::recordKey(const QKeyEvent &event)
{
    // Drops flags such as the keypad's, so that Ctrl with a keypad key compares as Ctrl alone and
    // the tests for no modifier below hold.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isModifierKey(event.key())) {
        heldModifiers_ = modifiers;
        refresh();
        return;
    }
    // Only a bare Escape cancels; Ctrl+Escape goes on to the checks below and can be recorded. The
    // same goes for Backspace and Delete.
    if (modifiers == Qt::NoModifier && event.key() == Qt::Key_Escape) {
        stopRecording();
        return;
    }
    if (modifiers == Qt::NoModifier && (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)) {
        store(std::nullopt);
        return;
    }
    // A shortcut needs a modifier besides Shift, or it would swallow typing everywhere.
    if ((modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
        return;
    // The X server's key code travels as the native scan code.
    const Shortcut shortcut{event.nativeScanCode(), modifiers};
    // A combination the package rejects is ignored and the recording goes on, so the user can try
    // another.
    if (shortcuts_.canStore(shortcut))
        store(shortcut);
}

bool ShortcutRecorder::eventFilter(QObject *watched, QEvent *event)
{
    // Outside a recording the button handles its keys itself, so Space still clicks it.
    if (watched != button_ || !recording_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        recordKey(*static_cast<QKeyEvent *>(event));
        return true;
    case QEvent::KeyRelease:
        if (isModifierKey(static_cast<QKeyEvent *>(event)->key())) {
            // Letting go of one modifier shortens the preview; letting go of the last brings the
            // prompt back.
            heldModifiers_ = static_cast<QKeyEvent *>(event)->modifiers();
            refresh();
        }
        return true;
    case QEvent::ShortcutOverride:
        event->accept(); // every key is the recorder's, none the window's shortcut
        return true;
    case QEvent::FocusOut:
        // Without this the grab and the pause would last after the user has moved on. The event is
        // passed on, since the button must handle its loss of focus too.
        stopRecording();
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// The floor of 18 comes from the symbol's margin: 18 × 15/16 is about 16.9 px of visible glyph.
void ShortcutRecorder::fitClearButton()
{
    // Our own glyph in the button's text colour, as large as a line of text and never under 16 px
    // (the symbol fills 15/16 of its square): the style's fallback is a few faint pixels. The colour
    // is this control's own: on a palette change it is told first, before the button's palette follows.
    const int glyph = std::max({style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, clearButton_),
                                clearButton_->fontMetrics().height(), 18});
    clearButton_->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), palette().color(QPalette::ButtonText)));
    clearButton_->setIconSize(QSize(glyph, glyph));
    // Taken from the size hint, not the current height, which the fixed height set below would
    // have frozen. A hint of 26 with a glyph of 18 gives 26 for both buttons; a glyph of 32 raises
    // both to 32.
    const int side = std::max(button_->sizeHint().height(), glyph);
    clearButton_->setFixedSize(side, side);
    button_->setFixedHeight(side);
}

void ShortcutRecorder::changeEvent(QEvent *event)
{
    // The icon is drawn in a fixed colour and sized from the font and style, so it must be made
    // again when one of these changes.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        fitClearButton();
    QWidget::changeEvent(event);
}

void ShortcutRecorder::showEvent(QShowEvent *event)
{
    // The constructor does not size the button, so this gives it its glyph before it is first
    // seen.
    fitClearButton();
    refresh();
    QWidget::showEvent(event);
}

void ShortcutRecorder::refresh()
{
    const std::optional<Shortcut> shortcut = shortcuts_.shortcut(name_);
    QString text;
    QString note;
    // The portal is asked first: recording and the stored shortcut determine the text only when it
    // neither keeps nor has declined the shortcut.
    if (portalKeepsIt()) {
        const QString trigger = shortcuts_.portalTriggerDescription(name_);
        text = trigger.isEmpty() ? strings_.portalAsking : trigger;
        note = strings_.portalHint;
    } else if (portalDeclined()) {
        text = strings_.portalChoose;
        note = strings_.portalRefused;
    } else if (recording_) {
        // A sequence made of modifiers without a key names just those, and the ellipsis shows that
        // a key is still awaited.
        text = heldModifiers_ == Qt::NoModifier ? strings_.prompt
                                                : QKeySequence(heldModifiers_.toInt()).toString(QKeySequence::NativeText) + u'…';
    } else {
        text = shortcut ? shortcuts_.displayText(*shortcut) : strings_.record;
        if (shortcut && !shortcuts_.isRegistered(name_))
            note = strings_.unavailable;
    }
    const bool throughPortal = portalKeepsIt() || portalDeclined();
    button_->setText(text);
    // Named by what it is for; what it shows, the shortcut, is its description.
    button_->setAccessibleName(strings_.label);
    button_->setAccessibleDescription(text);
    clearButton_->setToolTip(strings_.clear);
    clearButton_->setAccessibleName(strings_.clear);
    // Clearing acts on the stored shortcut and does not go through the portal, so it is offered
    // only where the portal is out of play.
    clearButton_->setVisible(!throughPortal);
    clearButton_->setEnabled(shortcut.has_value() && !recording_);
    warning_->setText(note);
    warning_->setVisible(!recording_ && !note.isEmpty());
}

} // namespace ww
