// Posts the copy keys on the X server of $DISPLAY and prints what the poster answered; the test runs
// it on a server started without the XTest extension.
#include "app/hotkey/keyboard/KeyboardLayoutResolver.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/x11/XTestKeyEventPoster.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    ww::KeyboardLayoutResolver resolver(ww::XkbKeyboardLayout::loader());
    ww::XTestKeyEventPoster poster(resolver);
    const bool posted = ww::runToCompletion(poster.postCommand(u'c', 54));
    std::printf("keyCode=%d posted=%s\n", resolver.keyCode(u'c').value_or(0), posted ? "true" : "false");
    return 0;
}
