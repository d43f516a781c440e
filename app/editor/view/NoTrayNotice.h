#pragma once

#include "app/editor/view/RoundedBox.h"

#include <QLabel>
#include <QPushButton>

namespace ww {

class MainStrings;

// Tells, once, that the desktop shows no tray icons and how to come back to the window; the user
// dismisses it.
class NoTrayNotice final : public RoundedBox {
    Q_OBJECT
public:
    explicit NoTrayNotice(QWidget *parent = nullptr);

    void applyStrings(const MainStrings &strings);

    QPushButton *dismissButton() const { return dismiss_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateLook();

    QLabel *icon_;
    QLabel *message_;
    QPushButton *dismiss_;
};

} // namespace ww
