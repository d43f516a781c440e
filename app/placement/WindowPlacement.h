#pragma once

class QWidget;

namespace ww {

// Puts a window in the middle of its screen's free area.
void centreOnScreen(QWidget *window);

} // namespace ww
