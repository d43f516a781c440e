#pragma once

#include <QChar>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace ww {

// Which of the user's keyboard layouts to look a character up on.
enum class KeyboardLayoutKind { asciiCapable, current };

// One keyboard layout: the key code that types a character, if any key does.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    virtual std::optional<quint16> keyCode(QChar character) const = 0;
};

// Loads one of the user's layouts anew; null when it cannot be read.
using KeyboardLayoutLoader = std::function<std::unique_ptr<KeyboardLayout>(KeyboardLayoutKind)>;

// The key code that types a character, as the key poster asks for it.
class KeyCodeResolver {
public:
    virtual ~KeyCodeResolver() = default;
    virtual std::optional<quint16> keyCode(QChar character) const = 0;
};

// Presses the copy or paste shortcut (Ctrl plus the key of `character`) in the frontmost
// application. `fallbackKeyCode` is the X key code of the key on a U.S. keyboard (54 for "c", 55
// for "v"), posted when no layout maps the character. False when the key events cannot be made;
// the caller judges the effect by the clipboard.
class KeyEventPoster {
public:
    virtual ~KeyEventPoster() = default;
    virtual QCoro::Task<bool> postCommand(QChar character, quint16 fallbackKeyCode) = 0;
};

} // namespace ww
