#pragma once

#include <QCheckBox>

namespace ww {

// A check box whose box stands out from the window even when it is empty: the styles draw an empty
// box's edge at under 2:1, and an outline of the palette's text colour, shaded to 3:1 and more
// (WCAG AA for controls), is drawn over it.
class OutlinedCheckBox final : public QCheckBox {
public:
    explicit OutlinedCheckBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ww
