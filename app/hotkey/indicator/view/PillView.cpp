/*
 * Builds a single row of widgets from the state once, in the constructor, and paints a translucent
 * dark background behind it. The state's kind selects the row: a busy indicator, a checkmark or an
 * exclamation mark, each followed by text, and for a failure with an action a button. A click on
 * that button goes straight to the action callback the caller passed in.
 */
#include "app/hotkey/indicator/view/PillView.h"

#include "app/hotkey/indicator/view/BusyIndicator.h"
#include "app/hotkey/indicator/view/IndicatorLook.h"
#include "app/hotkey/indicator/view/SymbolView.h"
#include "app/widgets/Contrast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ww {

using namespace IndicatorLook;

namespace {

const QColor orange(255, 149, 0);

QFont pillFont()
{
    QFont font = callout();
    font.setWeight(QFont::Medium);
    return font;
}

// The accent-filled button of a failure, readable on the dark pill: the accent is deepened as far as
// its title needs to read on it (the selection colours of some themes reach only about 3.5:1).
QPushButton *prominentButton(const QString &title, QWidget *parent)
{
    QPushButton *button = smallButton(title, parent);
    // The title colour comes from the theme and stays fixed; only the fill is adjusted to reach
    // the contrast, so both must be read from the button's own palette.
    const QColor text = button->palette().color(QPalette::HighlightedText);
    // Its title is set small: the fill leaves room for the lighter edges of thin strokes.
    const QColor fill = contrast::readableOn(button->palette().color(QPalette::Highlight), text, contrast::forSecondaryText);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2;"
                                         " border: none; border-radius: 5px; padding: 3px 10px; }"
                                         "QPushButton:pressed { background: palette(dark); }")
                              .arg(fill.name(), text.name()));
    return button;
}

} // namespace

PillView::PillView(const IndicatorState &state, const IndicatorStrings &strings, const IndicatorActions &actions, QWidget *parent)
    : QWidget(parent)
{
    // Set before the row is filled: child widgets inherit this palette, so their text is white
    // whatever the system theme.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(8);
    // Ties the widget's size to the row's size hint, so the pill is as large as its contents and
    // can't be resized by hand.
    row->setSizeConstraint(QLayout::SetFixedSize);

    if (std::holds_alternative<Indicator::Working>(state)) {
        row->addWidget(new BusyIndicator(Qt::white, this), 0, Qt::AlignVCenter);
        row->addWidget(lineLabel(strings.correcting, pillFont(), this), 0, Qt::AlignVCenter);
    } else if (const auto *done = std::get_if<Indicator::Done>(&state)) {
        row->addWidget(new SymbolView(QStringLiteral("checkmark"), Qt::white, 14, this), 0, Qt::AlignVCenter);
        row->addWidget(lineLabel(strings.doneText(done->kind), pillFont(), this), 0, Qt::AlignVCenter);
    } else if (const auto *failed = std::get_if<Indicator::Failed>(&state)) {
        // A copy of the pill font, so the extra weight stays on the mark and the message keeps the
        // medium one.
        QFont heavy = pillFont();
        heavy.setWeight(QFont::Black);
        QLabel *mark = lineLabel(QStringLiteral("!"), heavy, this);
        // Changes the palette of this one label; the message beside it keeps the pill's text
        // colour.
        QPalette markPalette = mark->palette();
        markPalette.setColor(QPalette::WindowText, orange);
        mark->setPalette(markPalette);
        row->addWidget(mark, 0, Qt::AlignVCenter);
        row->addWidget(wrappedLabel(failed->message, pillFont(), contentWidth, this), 0, Qt::AlignVCenter);
        if (failed->action) {
            const IndicatorAction action = *failed->action;
            QPushButton *button = prominentButton(strings.actionTitle(action), this);
            // Both captures are copies: the state and actions are references that may be gone by
            // the time of a click. With the pill as context, the connection ends when the pill is
            // destroyed.
            connect(button, &QPushButton::clicked, this, [perform = actions.perform, action] { perform(action); });
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
    }
}

void PillView::paintEvent(QPaintEvent *)
{
    // Alpha runs from 0 to 255: 217 makes the black about 85% opaque, 36 makes the white about
    // 14%.
    paintBackground(this, cornerRadius(IndicatorStyle::pill), QColor(0, 0, 0, 217), QColor(255, 255, 255, 36));
}

} // namespace ww
