#pragma once

#include <QWidget>

#include <functional>

namespace ww {

// Makes the global-shortcut package's recorder control for the shortcut "correctSelection", as a
// child of `parent`. The package owns recording, storing and registering; it also keeps the
// control's texts in the app language. Empty until the package is wired in: the row then shows
// only its label.
using ShortcutRecorderFactory = std::function<QWidget *(QWidget *parent)>;

} // namespace ww
