/*
 * Remembers the last symbol's name, colour and size, so that render can draw it again at the new
 * pixel ratio when the window changes screens.
 */
#include "app/onboarding/views/SymbolLabel.h"

#include "app/symbols/Symbols.h"

#include <QEvent>

namespace ww {

SymbolLabel::SymbolLabel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

void SymbolLabel::setSymbol(const QString &name, const QColor &color, int size)
{
    name_ = name;
    color_ = color;
    size_ = size;
    setFixedWidth(size);
    render();
}

void SymbolLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ScreenChangeInternal)
        render();
}

void SymbolLabel::render()
{
    // Without a name, as before the first setSymbol, a screen change draws nothing.
    if (!name_.isEmpty())
        setPixmap(symbolPixmap(name_, QSize(size_, size_), color_, devicePixelRatioF()));
}

} // namespace ww
