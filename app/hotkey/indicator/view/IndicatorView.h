#pragma once

#include "app/hotkey/indicator/IndicatorState.h"
#include "app/hotkey/indicator/IndicatorStrings.h"
#include "app/hotkey/indicator/view/IndicatorActions.h"
#include "app/services/settings/SettingsStore.h"

#include <QWidget>

namespace ww {

// Draws one state in one look: the pill or the card. Built anew for every show; keeps no state.
class IndicatorView final : public QWidget {
    Q_OBJECT

public:
    // `undoKey`: the key that undoes while the card shows, or nothing.
    IndicatorView(const IndicatorState &state, IndicatorStyle style, const IndicatorStrings &strings,
                  const IndicatorActions &actions, const QString &undoKey = {}, QWidget *parent = nullptr);

    QWidget *body() const { return body_; }

private:
    QWidget *body_;
};

} // namespace ww
