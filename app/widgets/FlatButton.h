#pragma once

#include <QPushButton>

namespace ww {

// A flat push button that the keyboard's focus draws as any push button: Fusion draws no focus on
// a flat one, so Tab would land on it unseen. Under the mouse it stays flat.
class FlatButton final : public QPushButton {
public:
    explicit FlatButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ww
