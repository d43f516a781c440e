/*
 * Picks one of two looks for a state and wraps it in a layout without margins. The body receives
 * the state, strings and actions at construction, and the view has no way to change them later.
 */
#include "app/hotkey/indicator/view/IndicatorView.h"

#include "app/hotkey/indicator/view/CardView.h"
#include "app/hotkey/indicator/view/PillView.h"

#include <QVBoxLayout>

namespace ww {

IndicatorView::IndicatorView(const IndicatorState &state, IndicatorStyle style, const IndicatorStrings &strings,
                             const IndicatorActions &actions, const QString &undoKey, QWidget *parent)
    : QWidget(parent)
{
    // Only the card is given the undo key; the pill drops it.
    if (style == IndicatorStyle::card)
        body_ = new CardView(state, strings, actions, undoKey, this);
    else
        body_ = new PillView(state, strings, actions, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(body_);
}

} // namespace ww
