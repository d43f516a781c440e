#pragma once

class QLabel;

namespace ww {

// What screen readers are told of the program's own kinds of controls and windows, beyond Qt's
// defaults: a picker is named by its label and tells its choice as its value (Qt names it by the
// choice on this platform), and an entry of its list that heads others is a heading, not an option;
// a link label is a link; a dividing line is a separator; a top-level window is a window, and one
// shown as a notification is a notification, rather than a filler; a scroll area of the program's
// own answers a child index it has no child for with none. Call once, after the application
// object exists and before any window is shown; later calls do nothing.
void installAccessibleInterfaces();

// A label that titles a part of a window: screen readers hear it as a heading and can go from one to
// the next.
void markAsHeading(QLabel *label);

} // namespace ww
