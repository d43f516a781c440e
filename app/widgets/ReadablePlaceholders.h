#pragma once

#include <QPalette>

namespace ww {

// Placeholder text in the program's fields reads as a hint: dimmer than what the user typed, yet
// readable (4.5:1 on the field). Adwaita gives placeholders the text's own colour, Fusion a shade
// below 4.5:1. Kept in the application palette through every later change of style or theme.
void keepPlaceholdersReadable();

// `palette` with that placeholder colour, its other colours as they were.
QPalette withReadablePlaceholders(QPalette palette);

} // namespace ww
