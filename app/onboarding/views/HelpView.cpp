/*
 * Builds the scrollable help page from the model's strings, shortcuts and session, above a footer
 * button that runs the close callback. The page is not updated in place: rebuild() deletes the old
 * one and makes a new one through page(), which stacks sections put together from small helpers
 * for texts, lists, rows and callouts. Texts passed through readable() carry a property by which
 * rebuild() finds them again to list the reading stops and chain the tab order. Key presses come
 * in through the event filter on those stops or through keyPressEvent(), and both offer them to
 * scrollsThePage().
 */
#include "app/onboarding/views/HelpView.h"

#include "app/onboarding/views/PlatformKeys.h"
#include "app/widgets/AccentRoom.h"
#include "app/widgets/AccessibleInterfaces.h"
#include "app/widgets/ReturnKey.h"
#include "app/widgets/ReturnPressesButton.h"
#include "app/onboarding/views/RoundedPanel.h"
#include "app/onboarding/views/SymbolLabel.h"
#include "app/widgets/LinkLabel.h"
#include "core/correction/Models.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ww {

namespace {

using look::TextStyle;
using look::Tint;

// Clears the style's default margins, so that nested columns share one left edge and the given
// spacing is the only gap between their items.
QVBoxLayout *column(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The number or bullet before a list item. Right-aligned in at least 18 pixels, so short marks of
// different widths leave their texts starting at the same place. It does not pass through
// readable() and so is no reading stop.
QLabel *markLabel(const QString &mark, const QPalette &palette)
{
    auto *label = new QLabel(mark);
    look::setTextColor(label, look::secondary(palette));
    label->setMinimumWidth(18);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setAccessibleName(QString());
    // On the first line of its item's text, which keeps room above it for the marks of capitals.
    reserveRoomForAccents(label);
    return label;
}

// A name in bold that keeps to one line, before its description.
QLabel *nameLabel(const QString &text)
{
    QLabel *label = look::label(text, TextStyle::bold, false);
    label->setWordWrap(false);
    return label;
}

// Name of the dynamic property that readable() sets and isReadingStop() reads; it tells texts to
// be read from links and list marks.
constexpr const char *readingStop = "helpReadingStop";

bool isReadingStop(const QObject *object)
{
    // An object without the property gives an invalid QVariant, which toBool() turns into false,
    // so other labels need no marking.
    return object->property(readingStop).toBool();
}

} // namespace

// Keeps the order of Models::all(): two matching models A and B give "A, B", and a provider
// without models gives an empty string.
QString modelNames(Provider provider)
{
    QStringList names;
    for (const ModelInfo &model : Models::all()) {
        if (model.provider == provider)
            names << model.name;
    }
    return names.join(QStringLiteral(", "));
}

// The scroll area and the button must exist before the first rebuild(), which fills the one and
// sets the text and tab order of the other.
HelpView::HelpView(HelpModel *model, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), model_(model), onClose_(std::move(onClose))
{
    letReturnPressFocusedButtons();
    setMinimumSize(460, 420);
    auto *root = column(this, 0);

    scroll_ = new QScrollArea(this);
    // The page follows the viewport's width, so its texts wrap; there is no horizontal bar to
    // reach anything wider.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // A bar that is there at all times keeps the viewport's width, and with it the line breaks,
    // independent of the page's height.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No stop of its own, which would show nothing: the window scrolls the page from any stop.
    scroll_->setFocusPolicy(Qt::NoFocus);
    root->addWidget(scroll_, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    root->addWidget(line);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->addStretch(1);
    gotIt_ = new QPushButton(this);
    gotIt_->setDefault(true);
    connect(gotIt_, &QPushButton::clicked, this, [this] {
        // An empty callback would throw when called, so without one the button does nothing.
        if (onClose_)
            onClose_();
    });
    footer->addWidget(gotIt_);
    root->addLayout(footer);

    rebuild();
    connect(model_, &HelpModel::stringsChanged, this, &HelpView::rebuild);
    // The model announces the shortcut on every activation; the page, and the focus in it, stay
    // unless the text is new.
    connect(model_, &HelpModel::shortcutChanged, this, [this](const QString &shortcut) {
        if (shortcut != shownShortcut_)
            rebuild();
    });
}

// Makes the page anew from the model's present values and the present palette and fonts. Pointers
// to widgets of the old page must not be kept across this call.
void HelpView::rebuild()
{
    // Taken before the page is replaced, because a new widget starts at the top. It is put back
    // below, where the bar limits it to its range.
    const int position = scroll_->verticalScrollBar()->value();
    shownShortcut_ = model_->shortcut();
    gotIt_->setText(model_->strings().gotIt);
    scroll_->setAccessibleName(model_->strings().title);
    // Emptied before the labels it lists are destroyed, so that nothing running while they go can
    // find one of them here.
    readingStops_.clear();
    // takeWidget() gives up ownership, so the old page has to be deleted here. On the first build
    // it returns null, and deleting null does nothing.
    delete scroll_->takeWidget();
    scroll_->setWidget(page());
    scroll_->verticalScrollBar()->setValue(position);
    // The page's texts and links in reading order. Tab goes from link to link (the texts take no Tab)
    // from wherever Down and Up have read to, and ends on the button, also after a rebuild.
    QWidget *previous = nullptr;
    for (QLabel *label : scroll_->widget()->findChildren<QLabel *>()) {
        // Keeps the texts marked by readable() and the labels that take Tab, which are the links.
        // A list's marks fail both tests.
        if (!isReadingStop(label) && !(label->focusPolicy() & Qt::TabFocus))
            continue;
        readingStops_ << label;
        // The labels are new after each rebuild, so each needs the filter again; the old labels
        // took theirs with them.
        label->installEventFilter(this);
        if (previous)
            setTabOrder(previous, label);
        previous = label;
    }
    if (previous)
        setTabOrder(previous, gotIt_);
}

// A text the focus can rest on, so that a screen reader reads it, and whose words can be selected
// and copied; Tab passes it by.
QLabel *HelpView::readable(QLabel *label)
{
    // This call also chooses a focus policy from the flags, so the policy wanted here has to be
    // set after it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::ClickFocus);
    label->setProperty(readingStop, true);
    return label;
}

// A partly visible stop counts. One that is 40 pixels high at y = -30 still shows its last 10 rows
// and is in view; at y = -40 it ends just above the viewport and is not.
bool HelpView::inView(const QWidget *stop) const
{
    const QRect area(stop->mapTo(scroll_->viewport(), QPoint()), stop->size());
    return area.intersects(scroll_->viewport()->rect());
}

// Down and Up go to the next or the previous text or link; from a place not in view (the page was
// scrolled, or the focus is on the button) they start at the first or the last one that is.
void HelpView::readOn(int step)
{
    if (readingStops_.isEmpty())
        return;
    const qsizetype last = readingStops_.size() - 1;
    // Gives -1 when the focus is on the button or nowhere, which leads to the search for a visible
    // stop below.
    qsizetype at = readingStops_.indexOf(QApplication::focusWidget());
    if (at >= 0 && inView(readingStops_.at(at))) {
        // No wrapping round: with 10 stops, Down on index 9 gives 10, which is brought back to 9,
        // so the focus stays on the last one.
        at = std::clamp<qsizetype>(at + step, 0, last);
    } else {
        at = step > 0 ? 0 : last;
        // Walks in the key's direction to the first stop in view. If none is, the index runs off
        // the list and the clamp brings it back: with 5 stops, Down goes from 0 to 5 and ends at
        // 4, Up goes from 4 to -1 and ends at 0.
        while (at >= 0 && at <= last && !inView(readingStops_.at(at)))
            at += step;
        at = std::clamp<qsizetype>(at, 0, last);
    }
    QWidget *stop = readingStops_.at(at);
    // This reason is neither the mouse nor a popup, so eventFilter() selects the whole text of a
    // reading stop that gets the focus here.
    stop->setFocus(Qt::OtherFocusReason);
    // The vertical margin of 24 pixels keeps the stop off the viewport's edge, so that a little of
    // what surrounds it shows too.
    scroll_->ensureWidgetVisible(stop, 0, 24);
}

// Returns true when the key was used, and the callers then pass it no further. Down and Up move
// the focus through readOn(); the keys in the table move the scroll bar alone.
bool HelpView::scrollsThePage(const QKeyEvent &event)
{
    static const std::pair<int, QAbstractSlider::SliderAction> scrolling[] = {
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd}, {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum},        {Qt::Key_Home, QAbstractSlider::SliderToMinimum}};
    // With a modifier the key is left to the focused widget, for example Shift with an arrow,
    // which extends the selection in a text.
    if (event.modifiers() != Qt::NoModifier)
        return false;
    if (event.key() == Qt::Key_Down || event.key() == Qt::Key_Up) {
        readOn(event.key() == Qt::Key_Down ? 1 : -1);
        return true;
    }
    for (const auto &[key, action] : scrolling) {
        if (event.key() == key) {
            // The bar works out the page step and stops at its ends by itself. The focus stays
            // behind, which is why readOn() checks whether the focused stop is still in view.
            scroll_->verticalScrollBar()->triggerAction(action);
            return true;
        }
    }
    return false;
}

// Runs before the label gets the event. A used key returns true and never reaches the label; focus
// events are only watched and go on to it as usual.
bool HelpView::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the page's texts and links alone. A text's own caret would take these keys and
    // move within it.
    if (event->type() == QEvent::KeyPress)
        return scrollsThePage(*static_cast<QKeyEvent *>(event));
    // The text the keys read is shown selected (a link shows its own focus); a click selects what it drags.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && isReadingStop(watched)) {
        // The cast holds because only readable() sets the property, and it takes nothing but a
        // QLabel.
        auto *label = static_cast<QLabel *>(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A click makes its own selection, so it is left alone. A context menu takes and returns
        // the focus with the popup reason; the selection has to outlast that, or its copy entry
        // would have nothing to copy.
        if (event->type() == QEvent::FocusIn && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
            label->setSelection(0, int(label->text().size()));
        else if (event->type() == QEvent::FocusOut && reason != Qt::PopupFocusReason)
            label->setSelection(0, 0);
    }
    return QWidget::eventFilter(watched, event);
}

// The page has no parent here; setWidget() in rebuild() takes ownership. The order of the sections
// is also the order in which Down and Up read them.
QWidget *HelpView::page()
{
    auto *page = new QWidget;
    page->setAccessibleName(model_->strings().title);
    auto *layout = column(page, 28);
    layout->setContentsMargins(24, 24, 24, 24);
    for (QWidget *section : {apiKeySection(), useSection(), stylesSection(), modelsSection(), settingsSection(),
                             shortcutsSection(), troubleshootingSection()})
        layout->addWidget(section);
    // Takes up spare height when the viewport is taller than the page, so the sections are not
    // pulled apart.
    layout->addStretch(1);
    return page;
}

// The content widgets arrive without a parent and get the section as theirs when they are added to
// its layout, so deleting the page deletes them too.
QWidget *HelpView::section(const QString &title, const QString &symbol, const std::vector<QWidget *> &content)
{
    auto *section = new QWidget;
    auto *layout = column(section, 12);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    QLabel *label = readable(look::label(title, TextStyle::title3, false));
    markAsHeading(label);
    auto *icon = new SymbolLabel;
    // The symbol is as high as the heading's font, and its colour is fixed at this moment;
    // changeEvent() rebuilds the page when either changes.
    icon->setSymbol(symbol, palette().color(QPalette::WindowText), QFontMetrics(label->font()).height());
    heading->addWidget(icon, 0, Qt::AlignVCenter);
    heading->addWidget(label, 1);
    layout->addLayout(heading);
    for (QWidget *element : content)
        layout->addWidget(element);
    return section;
}

// A readable paragraph. The headline style does more than change the font: it also marks the label
// as a heading, so use it for titles only.
QWidget *HelpView::text(const QString &text, bool secondary, TextStyle style)
{
    QLabel *label = readable(look::label(text, style, false));
    // A screen reader goes from title to title.
    if (style == TextStyle::headline)
        markAsHeading(label);
    if (secondary)
        look::setTextColor(label, look::secondary(palette()));
    return label;
}

// Pairs marks and texts by index, so there must be at least as many marks as texts. Each row has
// its own layout, and a mark wider than the minimum moves only its own text.
QWidget *HelpView::markedList(const QStringList &marks, const QStringList &texts)
{
    auto *list = new QWidget;
    auto *layout = column(list, 4);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(markLabel(marks.at(i), palette()), 0, Qt::AlignTop);
        row->addWidget(readable(look::label(texts.at(i), TextStyle::body, false)), 1);
        layout->addLayout(row);
    }
    return list;
}

QWidget *HelpView::numberedSteps(const QStringList &texts)
{
    QStringList numbers;
    for (qsizetype i = 1; i <= texts.size(); ++i)
        numbers << locale().toString(i) + QLatin1Char('.');
    return markedList(numbers, texts);
}

QWidget *HelpView::bullets(const QStringList &texts)
{
    // Repeats the bullet once for each text, which gives markedList() lists of equal length, also
    // when both are empty.
    return markedList(QStringList(texts.size(), QStringLiteral("\u2022")), texts);
}

QWidget *HelpView::callout(const QString &symbol, const QString &title, const QString &text, Tint tint)
{
    const QColor colour = look::tint(tint, palette());
    QColor fill = colour;
    // The panel shows the tint faintly, at 16 percent on a dark palette and 10 percent on a light
    // one, while the icon keeps it at full strength.
    fill.setAlphaF(look::isDark(palette()) ? 0.16 : 0.1);
    auto *note = new RoundedPanel(fill, 8);
    auto *layout = new QHBoxLayout(note);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto *icon = new SymbolLabel;
    QLabel *titleLabel = readable(look::label(title, TextStyle::bold, false));
    icon->setSymbol(symbol, colour, QFontMetrics(titleLabel->font()).height());
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(titleLabel);
    // The parameter named text hides the method of that name, hence the explicit this.
    texts->addWidget(this->text(text, true, TextStyle::callout));
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    return note;
}

// The title is bold and not a headline, so a screen reader's jump from heading to heading passes
// over the single entries.
QWidget *HelpView::troubleEntry(const QString &title, const QString &text)
{
    auto *entry = new QWidget;
    auto *layout = column(entry, 2);
    layout->addWidget(readable(look::label(title, TextStyle::bold, false)));
    layout->addWidget(this->text(text, true));
    return entry;
}

// The title stays even when the list of models is empty. In each row the name keeps its one line
// and the description wraps in the width that is left.
QWidget *HelpView::modelList(const QString &title, const std::vector<ModelInfo> &models)
{
    auto *list = new QWidget;
    auto *layout = column(list, 4);
    layout->addWidget(text(title, false, TextStyle::headline));
    for (const ModelInfo &model : models) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        QLabel *name = readable(nameLabel(model_->strings().modelName(model)));
        row->addWidget(name, 0, Qt::AlignTop);
        row->addWidget(text(model_->strings().modelDescription(model), true), 1);
        layout->addLayout(row);
    }
    return list;
}

QWidget *HelpView::shortcutRow(const QString &label, const QString &keys)
{
    QColor rowFill = look::quaternary(palette());
    // The row uses the chip's colour at 40 percent of full opacity, so that the chip with the keys
    // stands out against it.
    rowFill.setAlphaF(0.4);
    auto *row = new RoundedPanel(rowFill, 6);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(readable(look::label(label, TextStyle::body, false)), 1);
    auto *chip = new RoundedPanel(look::quaternary(palette()), 5);
    auto *chipLayout = new QHBoxLayout(chip);
    chipLayout->setContentsMargins(8, 2, 8, 2);
    auto *keyText = new QLabel(keys);
    // Without this the label would guess the format, and a key text containing characters such as
    // < could be taken for markup.
    keyText->setTextFormat(Qt::PlainText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font brings its own size; the view's size makes the keys match the text
    // beside them.
    mono.setPointSizeF(font().pointSizeF());
    keyText->setFont(mono);
    readable(keyText);
    chipLayout->addWidget(keyText);
    layout->addWidget(chip, 0, Qt::AlignVCenter);
    return row;
}

QWidget *HelpView::providerRow(Provider provider)
{
    const HelpStrings &strings = model_->strings();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel *name = readable(nameLabel(HelpStrings::providerName(provider)));
    layout->addWidget(name);
    layout->addWidget(text(modelNames(provider), true), 1);
    // Only the OpenRouter link speaks of a free key; the others share one title.
    const QString title = provider == Provider::openrouter ? strings.getFreeKey : strings.getKey;
    // The link does not go through readable(). It becomes a stop in rebuild() because it takes
    // Tab, and it shows its own focus instead of a selection.
    auto *link = new LinkLabel;
    link->setLink(title, HelpStrings::providerKeyURL(provider));
    link->setFont(look::font(TextStyle::caption, link->font()));
    // Several links have the same visible title, so the provider's name goes first to tell them
    // apart when they are read out of context.
    link->setAccessibleName(HelpStrings::providerName(provider) + QStringLiteral(": ") + title);
    layout->addWidget(link);
    return row;
}

QWidget *HelpView::apiKeySection()
{
    const HelpStrings &s = model_->strings();
    auto *providers = new QWidget;
    auto *list = column(providers, 6);
    list->addWidget(text(s.providersHeading, false, TextStyle::headline));
    for (const Provider provider : apiKeyProviders())
        list->addWidget(providerRow(provider));
    return section(s.apiKeyTitle, QStringLiteral("key"),
                   {text(s.apiKeyIntro), numberedSteps({s.apiKeyStep1, s.apiKeyStep2, s.apiKeyStep3}), providers,
                    callout(QStringLiteral("lightbulb"), s.freeTipTitle, s.freeTipText, Tint::green),
                    callout(QStringLiteral("lock"), s.storageTitle, s.storageText, Tint::blue)});
}

// The session decides part of the content: without a tray the first step differs, and under
// Wayland the shortcut step has its own wording and one more callout is added.
QWidget *HelpView::useSection()
{
    const HelpStrings &s = model_->strings();
    const QString &shortcut = model_->shortcut();
    const DesktopSession &session = model_->session();
    std::vector<QWidget *> content{
        text(s.inAppTitle, false, TextStyle::headline),
        numberedSteps({session.tray ? s.inAppStep1 : s.inAppStep1NoTray, s.inAppChoose, s.inAppStep2(s.submitKeys),
                       s.inAppStep3, s.inAppStep4}),
        text(s.inAppNote, true), text(s.globalTitle, false, TextStyle::headline), text(s.globalIntro),
        numberedSteps({s.globalStep1, session.wayland ? s.globalStep2Wayland(shortcut) : s.globalStep2(shortcut),
                       s.globalStep3, s.globalStep4}),
        text(s.globalManual(platformKeys::paste()), true), text(s.indicatorTitle, false, TextStyle::headline),
        bullets({s.indicatorWorking, s.indicatorReplaced, s.indicatorCopied, s.indicatorUnchanged, s.indicatorError}),
        text(s.indicatorStyleIntro), bullets({s.indicatorPill, s.indicatorCard}),
        callout(QStringLiteral("doc.on.clipboard"), s.pasteTitle, s.pasteText, Tint::blue),
        callout(QStringLiteral("hand.raised"), s.safetyTitle, s.safetyText, Tint::blue),
        callout(QStringLiteral("contextualmenu.and.cursorarrow"), s.serviceTitle, s.serviceText, Tint::green),
        callout(QStringLiteral("terminal"), s.terminalTitle, s.terminalText, Tint::blue),
        callout(QStringLiteral("lightbulb"), s.tipTitle,
                model_->undoShortcut() ? s.tipTextWithKey(*model_->undoShortcut()) : s.tipText, Tint::blue),
        callout(QStringLiteral("keyboard"), s.customizeTitle, s.customizeText(shortcut), Tint::green)};
    // Added after the fixed list because it depends on the session, and before the accessibility
    // callout, which so remains the last in both cases.
    if (session.wayland)
        content.push_back(callout(QStringLiteral("keyboard"), s.waylandTitle, s.waylandText, Tint::blue));
    content.push_back(callout(QStringLiteral("exclamationmark.triangle"), s.accessibilityTitle, s.accessibilityText, Tint::orange));
    return section(s.useTitle, QStringLiteral("doc.text"), content);
}

QWidget *HelpView::stylesSection()
{
    const HelpStrings &s = model_->strings();
    auto *styles = new QWidget;
    auto *list = column(styles, 4);
    // Goes through allCases(), so a style added there gets its row without a change here.
    for (const WritingStyle style : allCases<WritingStyle>()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        QLabel *name = readable(nameLabel(s.styleName(style)));
        row->addWidget(name, 0, Qt::AlignTop);
        row->addWidget(text(s.styleDescription(style), true), 1);
        list->addLayout(row);
    }
    return section(s.stylesTitle, QStringLiteral("textformat"),
                   {text(s.stylesIntro), styles, callout(QStringLiteral("list.bullet"), s.rulesTitle, s.rulesText, Tint::blue),
                    callout(QStringLiteral("bookmark"), s.presetsTitle, s.presetsText, Tint::blue)});
}

QWidget *HelpView::modelsSection()
{
    const HelpStrings &s = model_->strings();
    std::vector<ModelInfo> paid;
    std::vector<ModelInfo> free;
    // The conditional yields a reference to one of the two vectors, so the model is added to that
    // vector itself. Both keep the order of Models::all().
    for (const ModelInfo &model : Models::all())
        (model.isFree ? free : paid).push_back(model);
    return section(s.modelsTitle, QStringLiteral("cpu"),
                   {text(s.modelsIntro), modelList(s.paidModels, paid), modelList(s.freeModels, free),
                    callout(QStringLiteral("laptopcomputer"), s.onDeviceTitle, s.onDeviceText, Tint::green),
                    callout(QStringLiteral("lightbulb"), s.fallbackTitle, s.fallbackText, Tint::blue)});
}

QWidget *HelpView::settingsSection()
{
    const HelpStrings &s = model_->strings();
    return section(s.settingsTitle, QStringLiteral("gearshape"),
                   {text(model_->session().tray ? s.settingsIntro(platformKeys::settings())
                                                : s.settingsIntroNoTray(platformKeys::settings())),
                    bullets({s.settingsGeneral, s.settingsProviders, s.settingsCorrection, s.settingsSound, s.settingsUsage})});
}

QWidget *HelpView::shortcutsSection()
{
    const HelpStrings &s = model_->strings();
    // The shortcut is copied into the label when the page is built, so a changed one shows only
    // after the rebuild that shortcutChanged starts.
    std::vector<QWidget *> rows{shortcutRow(s.shortcutSubmit, s.submitKeys),
                                shortcutRow(s.shortcutGlobal + QLatin1Char(' ') + s.shortcutCustomizable, model_->shortcut())};
    // No row at all while there is no undo shortcut; useSection() chooses the wording of its tip
    // by the same test.
    if (model_->undoShortcut())
        rows.push_back(shortcutRow(s.shortcutUndo, *model_->undoShortcut()));
    rows.push_back(shortcutRow(s.shortcutSettings, platformKeys::settings()));
    return section(s.shortcutsTitle, QStringLiteral("keyboard"), rows);
}

QWidget *HelpView::troubleshootingSection()
{
    const HelpStrings &s = model_->strings();
    // Without a tray the entry on another running copy uses a text that names the platform's keys
    // for quitting.
    return section(s.troubleTitle, QStringLiteral("wrench.and.screwdriver"),
                   {troubleEntry(s.troubleNoReactionTitle, s.troubleNoReactionText),
                    troubleEntry(s.troubleOtherCopyTitle, model_->session().tray ? s.troubleOtherCopyText
                                                                                 : s.troubleOtherCopyTextNoTray(platformKeys::quit())),
                    troubleEntry(s.troubleKeychainTitle, s.troubleKeychainText),
                    troubleEntry(s.troubleNotReplacedTitle, s.troubleNotReplacedText)});
}

// Gets the keys that the focused child did not use, and those pressed while the view itself has
// the focus.
void HelpView::keyPressEvent(QKeyEvent *event)
{
    if (isPlainReturn(*event)) {
        // A default button answers Return by itself only within a QDialog, so the view presses it;
        // click() takes the same path as the mouse.
        gotIt_->click();
        return;
    }
    // The base class ignores the event, which lets the key travel on to the parent widget.
    if (!scrollsThePage(*event))
        QWidget::keyPressEvent(event);
}

void HelpView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Text colours, fills, symbol sizes and the font of the keys are worked out while the page is
    // built and would otherwise stay as they were after a switch to a dark palette or a larger
    // font.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        rebuild();
}

} // namespace ww
