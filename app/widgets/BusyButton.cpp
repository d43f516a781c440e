/*
 * Disables a control and, if that moves the focus away, leaves a child object on it that remembers
 * the widget now focused; enabling the control reads that child and removes it.
 */
#include "app/widgets/BusyButton.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace ww {

namespace {

// Where the focus went when the control was turned off with the focus in it.
class HandedFocus final : public QObject {
public:
    HandedFocus(QWidget *control, QWidget *to) : QObject(control), to(to) {}
    QPointer<QWidget> to;
};

} // namespace

void setBusy(QWidget *control, bool busy)
{
    if (busy) {
        if (!control->isEnabled())
            return;
        // Asked before the control is disabled, since disabling takes the focus from it.
        const bool focused = control->hasFocus();
        control->setEnabled(false);
        if (focused)
            new HandedFocus(control, QApplication::focusWidget());
        return;
    }
    control->setEnabled(true);
    HandedFocus *handed = nullptr;
    for (QObject *child : control->children())
        if (auto *found = dynamic_cast<HandedFocus *>(child))
            handed = found;
    if (!handed)
        return;
    // A focus that has since moved elsewhere stays there, and so does one whose remembered widget
    // is gone.
    if (handed->to && QApplication::focusWidget() == handed->to && control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
    delete handed;
}

} // namespace ww
