/*
 * Builds the card for one indicator state and paints its background. The constructor does all the
 * work: it picks the branch for the state's variant, stacks a symbol row, quieter detail lines and
 * buttons in one column, then fixes the widget's size to the result. Nothing updates a card
 * afterwards, so a new state needs a new CardView. Button clicks leave through the callbacks in
 * IndicatorActions.
 */
#include "app/hotkey/indicator/view/CardView.h"

#include "app/hotkey/indicator/view/BusyIndicator.h"
#include "app/hotkey/indicator/view/IndicatorLook.h"
#include "app/hotkey/indicator/view/SymbolView.h"
#include "app/widgets/Contrast.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

using namespace IndicatorLook;

namespace {

constexpr int margin = 14;
constexpr int spacing = 8;
// 280 - 2 * 14 = 252, the room for text and symbols between the side margins.
constexpr int innerWidth = contentWidth - 2 * margin;
constexpr int symbolSize = 16;
const QString separator = QStringLiteral(" \u00B7 ");

// A symbol and a text beside it; the symbol sits on the text's first line.
QHBoxLayout *labelRow(QWidget *symbol, const QString &text, const QFont &font, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(spacing);
    auto *symbolColumn = new QVBoxLayout;
    // The top margin centres the symbol on one line of text: a 20 pixel line and a 16 pixel symbol
    // give 2. A symbol taller than the line gets 0 rather than a negative margin. The symbol's
    // height is read here, so it must have its final size before it is passed in.
    symbolColumn->setContentsMargins(0, std::max(0, (QFontMetrics(font).height() - symbol->height()) / 2), 0, 0);
    symbolColumn->addWidget(symbol);
    symbolColumn->addStretch();
    row->addLayout(symbolColumn);
    // The text wraps in what the symbol and the gap leave over: 252 - 16 - 8 = 228 for a 16 pixel
    // symbol.
    row->addWidget(wrappedLabel(text, font, innerWidth - symbol->width() - spacing, parent), 0, Qt::AlignTop);
    row->addStretch();
    return row;
}

QLabel *secondaryLabel(const QString &text, QWidget *parent)
{
    QLabel *label = wrappedLabel(text, callout(), innerWidth, parent);
    QPalette palette = label->palette();
    // Quieter, still readable on the card: a fixed share of the text colour fell below it on some themes.
    palette.setColor(QPalette::WindowText, contrast::dimmedOn(palette.color(QPalette::WindowText), palette.color(QPalette::Window),
                                                              contrast::forSecondaryText));
    label->setPalette(palette);
    return label;
}

QHBoxLayout *buttonRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(-1); // the style's spacing
    return row;
}

} // namespace

CardView::CardView(const IndicatorState &state, const IndicatorStrings &strings, const IndicatorActions &actions,
                   const QString &undoKey, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    const QColor text = palette().color(QPalette::WindowText);

    if (const auto *working = std::get_if<Indicator::Working>(&state)) {
        column->addLayout(labelRow(new BusyIndicator(text, this), strings.correcting, headline(), this));
        column->addWidget(secondaryLabel(working->model + separator + working->style, this));
    } else if (const auto *done = std::get_if<Indicator::Done>(&state)) {
        // The highlight colour is adjusted against the window colour, since a theme's highlight
        // may not stand out enough on the card as a symbol.
        auto *symbol = new SymbolView(QStringLiteral("checkmark.circle.fill"),
                                      contrast::readableOn(palette().color(QPalette::Highlight), palette().color(QPalette::Window), contrast::forControls),
                                      symbolSize, this);
        column->addLayout(labelRow(symbol, strings.doneText(done->kind), headline(), this));
        // A restored text is the outcome of an undo, so it gets no line with a duration and an
        // edit count.
        if (done->kind != DoneKind::restored)
            column->addWidget(secondaryLabel(strings.duration(done->durationMs) + separator + strings.edits(done->edits), this));
        // Unchanged and restored results offer no review; it takes a correction that was replaced
        // or copied.
        const bool canReview = done->kind == DoneKind::replaced || done->kind == DoneKind::copied;
        // Stays empty unless the result can be undone and a key is known. The same text serves as
        // the visible line and as the Undo button's accessible description.
        const QString undoHint = done->canUndo && !undoKey.isEmpty() ? strings.undoKey(undoKey) : QString();
        if (!undoHint.isEmpty())
            column->addWidget(secondaryLabel(undoHint, this));
        // The row is added only when it will hold a button; an empty one would still cost the
        // column's spacing and make the card taller.
        if (done->canUndo || canReview) {
            QHBoxLayout *buttons = buttonRow();
            if (done->canUndo) {
                QPushButton *undo = smallButton(strings.undo, this);
                undo->setAccessibleDescription(undoHint);
                // The callback is copied into the connection, because `actions` is only a
                // reference and the caller's object may be gone by the time of the click.
                connect(undo, &QPushButton::clicked, this, [run = actions.undo] { run(); });
                buttons->addWidget(undo);
            }
            if (canReview) {
                QPushButton *review = smallButton(strings.review, this);
                connect(review, &QPushButton::clicked, this, [run = actions.review] { run(); });
                buttons->addWidget(review);
            }
            buttons->addStretch();
            column->addLayout(buttons);
        }
    } else if (const auto *failed = std::get_if<Indicator::Failed>(&state)) {
        // A multicolour symbol: the yellow triangle with a dark mark inside.
        auto *symbol = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), QColor(255, 204, 0), symbolSize, this);
        symbol->addLayer(QStringLiteral("exclamationmark"), QColor(0, 0, 0, 217));
        column->addLayout(labelRow(symbol, failed->message, callout(), this));
        if (failed->action) {
            // Copied out of the state for the click handler below: `failed` points into the
            // caller's state, which need not outlive this constructor.
            const IndicatorAction action = *failed->action;
            QHBoxLayout *buttons = buttonRow();
            QPushButton *button = smallButton(strings.actionTitle(action), this);
            connect(button, &QPushButton::clicked, this, [perform = actions.perform, action] { perform(action); });
            buttons->addWidget(button);
            buttons->addStretch();
            column->addLayout(buttons);
        }
    }
    // Has to come last: the height is measured from the rows added above, and anything added later
    // would not be counted.
    setFixedSize(contentWidth, column->sizeHint().height());
}

void CardView::paintEvent(QPaintEvent *)
{
    const QColor window = palette().color(QPalette::Window);
    // The fill is very slightly translucent, and the border is the text colour at 14 % opacity, so
    // it follows light and dark themes alike.
    paintBackground(this, cornerRadius(IndicatorStyle::card), withAlpha(window, 0.97), withAlpha(palette().color(QPalette::WindowText), 0.14));
}

} // namespace ww
