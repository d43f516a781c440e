#pragma once

#include <QKeySequence>
#include <QString>

namespace ww::platformKeys {

// The key combinations the help names, written the way this desktop writes them in menus.
inline QString paste() { return QKeySequence(Qt::CTRL | Qt::Key_V).toString(QKeySequence::NativeText); }
inline QString settings() { return QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText); }
inline QString quit() { return QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText); }

} // namespace ww::platformKeys
