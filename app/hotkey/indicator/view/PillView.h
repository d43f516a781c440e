#pragma once

#include "app/hotkey/indicator/IndicatorState.h"
#include "app/hotkey/indicator/IndicatorStrings.h"
#include "app/hotkey/indicator/view/IndicatorActions.h"

#include <QWidget>

namespace ww {

// The compact dark look: one row telling what happened; a failure may offer its action button.
class PillView final : public QWidget {
    Q_OBJECT

public:
    PillView(const IndicatorState &state, const IndicatorStrings &strings, const IndicatorActions &actions, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ww
