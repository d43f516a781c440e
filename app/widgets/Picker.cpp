#include "app/widgets/Picker.h"

#include <QWheelEvent>

namespace ww {

Picker::Picker(QWidget *parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setFocusPolicy(Qt::StrongFocus); // the wheel gives it no focus either
}

void Picker::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore(); // on to the page around it
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace ww
