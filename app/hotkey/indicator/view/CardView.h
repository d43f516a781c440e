#pragma once

#include "app/hotkey/indicator/IndicatorState.h"
#include "app/hotkey/indicator/IndicatorStrings.h"
#include "app/hotkey/indicator/view/IndicatorActions.h"

#include <QWidget>

namespace ww {

// The wider look on the window colour: adds the model and style, the duration and edit count, and
// the Undo and Review buttons. Always 280 wide; as tall as its lines.
class CardView final : public QWidget {
    Q_OBJECT

public:
    // `undoKey`: the key that undoes as the Undo button does, said beside it; nothing when none does.
    CardView(const IndicatorState &state, const IndicatorStrings &strings, const IndicatorActions &actions,
             const QString &undoKey = {}, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ww
