#pragma once

#include <QComboBox>

class QWheelEvent;

namespace ww {

// A pop-up picker as the program's windows use it. Its width follows its entries at every change
// of them, a change of the app language included, so no entry is cut, up to the width of a text
// from outside (a server's model name may be any length, and is cut in its middle past it). The
// mouse wheel changes its value only while it has the keyboard focus; over an unfocused picker the
// wheel scrolls the page.
class Picker final : public QComboBox {
    Q_OBJECT

public:
    explicit Picker(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace ww
