#pragma once

#include <QKeyEvent>

namespace ww {

// Return or Enter without a modifier: the key that runs a window's default button.
inline bool isPlainReturn(const QKeyEvent &event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
           && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace ww
