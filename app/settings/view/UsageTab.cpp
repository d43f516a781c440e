/*
 * Shows the usage history: figures for a chosen period, a block for each provider, recent
 * activity, and the export and clear actions. The constructor builds the fixed frame without
 * texts; applyStrings() fills it and passes on to showState(), which redraws figures, recent rows
 * and message. User actions go to the view model, and its signals call the matching show method,
 * so the widgets hold no state of their own beyond the open confirmation. Provider and recent rows
 * are thrown away and rebuilt at each redraw. An unreadable history replaces the figures with a
 * reset button.
 */
#include "app/settings/view/UsageTab.h"

#include "app/services/localization/Conventions.h"
#include "app/settings/view/FormLook.h"
#include "app/widgets/Contrast.h"
#include "app/widgets/OutsideText.h"

#include <QScrollArea>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ww {

namespace {

// Lengths in days. Each also serves as the id of its button in periods_, so a period not listed
// here has no button.
constexpr int kPeriods[] = {7, 30, 90};

// One line: a text too long for the room left is cut with an ellipsis and read in full as a tip.
class ElidingLabel final : public QLabel {
public:
    ElidingLabel(QString text, QWidget *parent) : QLabel(parent), full_(std::move(text))
    {
        // Ignored makes the layout disregard the text's width. Otherwise a long text would claim
        // its full length and widen the row instead of being cut.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextFormat(Qt::PlainText);
        outsideText::setToolTip(this, full_);
        setAccessibleName(full_);
        setText(full_);
    }

    const QString &fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cut from full_, never from the text on display, so that a wider label gets its missing
        // words back.
        setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    }

private:
    QString full_;
};

// A figure: its label in the caption size and secondary colour over its value, large and bold.
QWidget *figureCell(QLabel **label, QLabel **value, QWidget *parent)
{
    // The label and the value are returned through the pointers but belong to the cell, so
    // removing the cell removes them too.
    auto *cell = new QWidget(parent);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    *label = formLook::caption(QString(), formLook::Tone::secondary, cell);
    *value = new QLabel(cell);
    QFont font = (*value)->font();
    // Relative to the inherited font: 10 points become 14.5.
    font.setPointSizeF(font.pointSizeF() * 1.45);
    font.setBold(true);
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    (*value)->setFont(font);
    layout->addWidget(*label);
    layout->addWidget(*value);
    return cell;
}

void clearLayout(QLayout *layout)
{
    // takeAt(0) removes the item from the layout and returns null once it is empty, which ends the
    // loop.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide(); // gone at once, not only once the deferred delete runs
            widget->deleteLater();
        }
        // The widgets of a nested layout belong to the surrounding widget, not to the layout.
        // Without this step, deleting the layout would leave them on screen.
        if (QLayout *inner = item->layout())
            clearLayout(inner);
        // The caller of takeAt() owns the item. For a nested layout the item is the layout itself,
        // empty by now.
        delete item;
    }
}

} // namespace

UsageTab::UsageTab(UsageViewModel &model, ProviderName providerName, QWidget *parent)
    : QWidget(parent),
      model_(model),
      providerName_(std::move(providerName)),
      recentRows_(model),
      message_(formLook::caption(QString(), formLook::Tone::red)),
      export_(new QPushButton(this)),
      clear_(new QPushButton(this))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);

    // A: the unreadable history.
    QBoxLayout *unreadableLayout = nullptr;
    unreadable_ = formLook::section(QString(), &unreadableLayout, content);
    unreadableText_ = new formLook::TonedLabel(QString(), formLook::Tone::red, unreadable_);
    unreadableText_->setWordWrap(true);
    reset_ = new QPushButton(unreadable_);
    unreadableLayout->addWidget(unreadableText_);
    unreadableLayout->addWidget(reset_, 0, Qt::AlignLeft);
    column->addWidget(unreadable_);

    // B: the figures.
    figures_ = new QWidget(content);
    auto *figuresColumn = new QVBoxLayout(figures_);
    figuresColumn->setContentsMargins(0, 0, 0, 0);

    QBoxLayout *summaryLayout = nullptr;
    QGroupBox *summary = formLook::section(QString(), &summaryLayout, figures_);
    auto *periodRow = new QHBoxLayout;
    periodRow->setSpacing(0);
    periods_ = new QButtonGroup(summary);
    for (int days : kPeriods) {
        auto *segment = new QToolButton(summary);
        segment->setCheckable(true);
        // One choice of three: screen readers hear radio buttons, not check boxes.
        segment->setAutoExclusive(true);
        segment->setAutoRaise(false);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segment->setFocusPolicy(Qt::StrongFocus);
        // The number of days as the id ties the button to the model and to its text: button 30
        // calls setPeriod(30) and is labelled by lastDays(30).
        periods_->addButton(segment, days);
        periodRow->addWidget(segment);
    }
    summaryLayout->addLayout(periodRow);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    // Fills two rows of two: index 1 goes to row 0, column 1, and index 2 to row 1, column 0. The
    // index also picks the text and the value later, so the order must be the same there.
    for (int i = 0; i < 4; ++i)
        grid->addWidget(figureCell(&figureLabels_[i], &figureValues_[i], summary), i / 2, i % 2, Qt::AlignLeft);
    // The empty third column takes the spare width, which keeps the two columns of figures
    // together on the left.
    grid->setColumnStretch(2, 1);
    summaryLayout->addLayout(grid);
    figuresColumn->addWidget(summary);

    QBoxLayout *providerLayout = nullptr;
    providerSection_ = formLook::section(QString(), &providerLayout, figures_);
    providerRows_ = new QVBoxLayout;
    providerRows_->setSpacing(10);
    providerLayout->addLayout(providerRows_);
    figuresColumn->addWidget(providerSection_);

    QBoxLayout *noteLayout = nullptr;
    QGroupBox *note = formLook::section(QString(), &noteLayout, figures_);
    costNote_ = formLook::caption(QString(), formLook::Tone::secondary, note);
    noteLayout->addWidget(costNote_);
    figuresColumn->addWidget(note);

    QBoxLayout *recentLayout = nullptr;
    recentSection_ = formLook::section(QString(), &recentLayout, figures_);
    recentList_ = new QVBoxLayout;
    recentList_->setSpacing(4);
    recentLayout->addLayout(recentList_);
    figuresColumn->addWidget(recentSection_);
    column->addWidget(figures_);

    // C: export and clear, always.
    QBoxLayout *actionsLayout = nullptr;
    QGroupBox *actions = formLook::section(QString(), &actionsLayout, content);
    // The message and both buttons are made in the initializer list, before this box exists, so
    // they are moved into it here.
    message_->setParent(actions);
    actionsLayout->addWidget(message_);
    auto *buttons = new QHBoxLayout;
    export_->setParent(actions);
    clear_->setParent(actions);
    buttons->addWidget(export_);
    buttons->addStretch(1);
    buttons->addWidget(clear_);
    actionsLayout->addLayout(buttons);
    column->addWidget(actions);
    column->addStretch(1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new formLook::ScrollingPage(content, this));

    // A screen reader's toggle action and the keyboard check the segment without a click.
    connect(periods_, &QButtonGroup::idToggled, this, [this](int days, bool checked) {
        // A change of period toggles two buttons, and only the newly checked one counts. The
        // comparison with the model stops the echo when showFigures() checks the button for a
        // period the model already has.
        if (checked && days != model_.period())
            model_.setPeriod(days);
    });
    connect(reset_, &QPushButton::clicked, &model_, &UsageViewModel::resetHistory);
    connect(export_, &QPushButton::clicked, &model_, &UsageViewModel::exportCSV);
    // Nothing is deleted yet: this only sets the model's flag, whose signal opens the question in
    // showConfirmation().
    connect(clear_, &QPushButton::clicked, this, [this] { model_.setConfirmingClear(true); });

    connect(&model_, &UsageViewModel::loadFailedChanged, this, &UsageTab::showState);
    connect(&model_, &UsageViewModel::periodChanged, this, &UsageTab::showFigures);
    connect(&model_, &UsageViewModel::statsChanged, this, &UsageTab::showFigures);
    // The recent rows have a list model of their own, so they are rebuilt when that resets, not on
    // each change of the figures.
    connect(&recentRows_, &QAbstractItemModel::modelReset, this, &UsageTab::showRecent);
    connect(&model_, &UsageViewModel::messageChanged, this, &UsageTab::showMessage);
    connect(&model_, &UsageViewModel::confirmingClearChanged, this, &UsageTab::showConfirmation);
    connect(&model_, &UsageViewModel::stringsChanged, this, &UsageTab::applyStrings);

    // Fills all texts and, through showState(), all data; it needs every widget made above.
    applyStrings();
}

void UsageTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Also runs when the user comes back from another tab, because the tab widget hides the pages
    // that are not in front.
    model_.reload();
}

void UsageTab::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange) {
        showRecent(); // its eliding labels take their colours when made
        markSelectedPeriod();
    }
    QWidget::changeEvent(event);
}

void UsageTab::markSelectedPeriod()
{
    // A checked tool button is only a shade darker than the others, which a dark theme all but hides,
    // and some styles draw it from their own colours whatever the palette says: the chosen period is
    // filled with the selection's colour, shaded to stand 3:1 apart from the others, its name 4.5:1 on it.
    const QColor others = palette().color(QPalette::Button);
    // With a wide margin: a style draws its buttons some shades off their colour (Fusion's gradient).
    constexpr double apart = contrast::forControls + 1.5;
    QColor fill = contrast::readableOn(palette().color(QPalette::Highlight), others, apart);
    QColor text = palette().color(QPalette::HighlightedText);
    // When the palette's own text already reads well on the fill, both colours stay as they are.
    if (contrast::ratio(text, fill) < contrast::forText) {
        // Darker still under a light name, unless that brings it back towards the others: then a dark name.
        const QColor further = contrast::readableOn(fill, text);
        if (contrast::ratio(further, others) >= apart)
            fill = further;
        else
            text = contrast::readableOn(text, fill);
    }
    // The fill is used twice, for the background and the border, so the chosen segment shows no
    // separate outline.
    const QString chosen = QStringLiteral("QToolButton:checked { background-color: %1; color: %2; border: 1px solid %1;"
                                          " border-radius: 3px; padding: 3px 6px; }")
                               .arg(fill.name(), text.name());
    // Every segment gets the same rule, and :checked limits it to the chosen one, so the highlight
    // moves with the selection without new style sheets.
    for (QAbstractButton *segment : periods_->buttons())
        segment->setStyleSheet(chosen);
}

void UsageTab::applyStrings()
{
    const SettingsStrings &strings = model_.strings();
    unreadableText_->setText(strings.historyUnreadable);
    reset_->setText(strings.resetHistory);
    for (QAbstractButton *segment : periods_->buttons())
        segment->setText(strings.lastDays(periods_->id(segment)));
    // Same order as the values and the accessible names in showFigures().
    const QString labels[] = {strings.totalRequests, strings.successRate, strings.averageDuration, strings.estimatedCost};
    for (int i = 0; i < 4; ++i)
        figureLabels_[i]->setText(labels[i]);
    providerSection_->setTitle(strings.byProvider);
    costNote_->setText(strings.costNote);
    recentSection_->setTitle(strings.recentActivity);
    export_->setText(strings.exportCSV);
    clear_->setText(strings.clearHistory);
    // Rows, figures and message contain words and number formats of the language too, so they are
    // redrawn as well.
    showState();
}

void UsageTab::showState()
{
    // With a failed load there is nothing to export or clear, so both buttons are disabled; the
    // reset button sits in the block that is visible only then.
    const bool failed = model_.loadFailed();
    unreadable_->setVisible(failed);
    figures_->setVisible(!failed);
    export_->setEnabled(!failed);
    clear_->setEnabled(!failed);
    // Redrawn even while hidden, so the figures are up to date when a later load succeeds.
    showFigures();
    showRecent();
    showMessage();
}

void UsageTab::showFigures()
{
    // button() returns null for a period without a segment; the earlier choice then stays checked.
    if (QAbstractButton *segment = periods_->button(model_.period()))
        segment->setChecked(true);
    markSelectedPeriod();
    const UsageStats &stats = model_.stats();
    // Every figure as the app language writes it; the total without a grouping separator, however large.
    const Localizer &language = model_.strings().localizer();
    figureValues_[0]->setText(conventions::count(language, stats.totalRequests));
    figureValues_[1]->setText(conventions::percent(language, model_.successRate()));
    figureValues_[2]->setText(conventions::seconds(language, model_.averageDurationSeconds()));
    figureValues_[3]->setText(conventions::cost(language, stats.estimatedCost));
    const QString labels[] = {model_.strings().totalRequests, model_.strings().successRate,
                              model_.strings().averageDuration, model_.strings().estimatedCost};
    // The caption and the value are separate labels. A screen reader that lands on the value alone
    // would hear a bare number, so its name carries both.
    for (int i = 0; i < 4; ++i)
        figureValues_[i]->setAccessibleName(labels[i] + QStringLiteral(": ") + figureValues_[i]->text());
    showProviders();
}

void UsageTab::showProviders()
{
    // The rows are not updated in place, since the providers and their number can differ from one
    // period to the next.
    clearLayout(providerRows_);
    const std::vector<ProviderUsageRow> rows = model_.providerRows();
    providerSection_->setVisible(!rows.empty());
    const SettingsStrings &strings = model_.strings();
    const Localizer &language = strings.localizer();
    for (const ProviderUsageRow &row : rows) {
        auto *entry = new QWidget(providerSection_);
        auto *layout = new QVBoxLayout(entry);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto *first = new QHBoxLayout;
        auto *name = new QLabel(providerName_(row.provider), entry);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        // Only exactly 1 takes the singular; 0 takes the plural.
        const QString &noun = row.usage.requests == 1 ? strings.request : strings.requests;
        auto *count = new formLook::TonedLabel(conventions::count(language, row.usage.requests) + u' ' + noun,
                                               formLook::Tone::secondary, entry);
        first->addWidget(name);
        first->addStretch(1);
        first->addWidget(count);
        layout->addLayout(first);
        auto *second = new QHBoxLayout;
        second->setSpacing(24);
        // Averages over successful requests only, from milliseconds to seconds: 9000 ms over 4
        // successes gives 2.25. With no success it is 0, which avoids a division by zero. The
        // conversion to double keeps the fraction.
        const double average = row.usage.successfulRequests > 0
                                   ? double(row.usage.successfulDurationMs) / double(row.usage.successfulRequests) / 1000
                                   : 0;
        const std::pair<QString, QString> cells[] = {
            {strings.tokens, conventions::number(language, row.usage.tokens)},
            {strings.averageTime, conventions::seconds(language, average)},
            {strings.cost, conventions::cost(language, row.usage.cost)},
        };
        for (const auto &[labelText, valueText] : cells) {
            QLabel *label = nullptr;
            QLabel *value = nullptr;
            QWidget *cell = figureCell(&label, &value, entry);
            label->setText(labelText);
            value->setText(valueText);
            // Shrinks the size set by figureCell(): from a base of 10 points, 14.5 becomes about
            // 12.1, still larger than the provider's name.
            QFont smaller = value->font();
            smaller.setPointSizeF(smaller.pointSizeF() / 1.2);
            value->setFont(smaller);
            second->addWidget(cell);
        }
        // Takes up the spare width, so the cells keep to the left.
        second->addStretch(1);
        layout->addLayout(second);
        providerRows_->addWidget(entry);
    }
}

void UsageTab::showRecent()
{
    clearLayout(recentList_);
    // An empty history gets one line saying so; the section itself stays visible, unlike the
    // provider section.
    if (recentRows_.rowCount() == 0) {
        QLabel *none = formLook::caption(model_.strings().noActivity, formLook::Tone::secondary, recentSection_);
        recentList_->addWidget(none);
        return;
    }
    for (int i = 0; i < recentRows_.rowCount(); ++i) {
        const QModelIndex index = recentRows_.index(i);
        auto *row = new QHBoxLayout;
        const QString line = index.data().toString();
        QLabel *when = formLook::caption(QString(), formLook::Tone::primary, recentSection_);
        // Each activity keeps to one line, so the text is shortened below instead of wrapped.
        when->setWordWrap(false);
        // The model as the history names it, any length.
        when->setText(outsideText::elided(line, when->fontMetrics()));
        // Only a text that was actually shortened needs the tip.
        if (when->text() != line)
            outsideText::setToolTip(when, line);
        const bool succeeded = index.data(RecentActivityModel::SucceededRole).toBool();
        auto *status = new ElidingLabel(index.data(RecentActivityModel::StatusRole).toString(), recentSection_);
        // Both halves of the row use the caption's font, so they match in size.
        status->setFont(when->font());
        formLook::setTone(status, succeeded ? formLook::Tone::green : formLook::Tone::red);
        row->addWidget(when);
        // The stretch gives the status all the room left by the first label. In a narrow window it
        // is the status that is cut, because its size policy ignores its text width.
        row->addWidget(status, 1);
        recentList_->addLayout(row);
    }
}

void UsageTab::showMessage()
{
    // Without a message the label gets an empty text and is hidden below, so it leaves no gap
    // above the buttons.
    message_->setText(outsideText::wrappable(model_.message().value_or(QString()), message_->fontMetrics()));
    formLook::setTone(message_, model_.messageIsFailure() ? formLook::Tone::red : formLook::Tone::secondary);
    message_->setVisible(model_.message().has_value());
}

void UsageTab::showConfirmation(bool confirming)
{
    // The model withdrew the question. Closing the box runs the finished handler below, which
    // finds no button confirmed and the flag already off, and so changes nothing.
    if (!confirming) {
        if (confirmation_)
            confirmation_->close();
        return;
    }
    // One question at a time: a repeated request leaves the open box in place.
    if (confirmation_)
        return;
    const SettingsStrings &strings = model_.strings();
    // The window title names the action: a narrow question's title bar cut the question itself.
    confirmation_ = new QMessageBox(QMessageBox::Warning, strings.clearHistory, strings.clearConfirmTitle,
                                    QMessageBox::NoButton, window());
    confirmation_->setInformativeText(strings.clearConfirmBody);
    QPushButton *confirm = confirmation_->addButton(strings.clearConfirmAction, QMessageBox::DestructiveRole);
    QPushButton *cancel = confirmation_->addButton(strings.cancel, QMessageBox::RejectRole);
    // Enter and Escape both cancel, so clearing the history takes a deliberate choice of the other
    // button.
    confirmation_->setDefaultButton(cancel);
    confirmation_->setEscapeButton(cancel);
    confirmation_->setWindowModality(Qt::WindowModal);
    // The box deletes itself once closed, so the finished handler has to let go of the pointer.
    confirmation_->setAttribute(Qt::WA_DeleteOnClose);
    connect(confirmation_, &QMessageBox::finished, this, [this, confirm] {
        // The clicked button is read from the box, so this must come before the pointer is
        // cleared.
        const bool confirmed = confirmation_ && confirmation_->clickedButton() == confirm;
        // Cleared before the model is called: its signal can lead straight back to
        // showConfirmation(false), which must not find this box and close it again.
        confirmation_ = nullptr;
        if (confirmed)
            model_.confirmClear();
        else if (model_.confirmingClear())
            model_.setConfirmingClear(false);
    });
    // open() returns at once, unlike exec(); the answer arrives through the finished signal.
    confirmation_->open();
}

} // namespace ww
