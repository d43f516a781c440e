#include "app/widgets/FlatButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ww {

FlatButton::FlatButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's own focus frame, drawn where it draws one: on a button that is not flat.
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange))
        option.features &= ~QStyleOptionButton::Flat;
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace ww
