#pragma once

class QLabel;

namespace ww {

// Room above a label's text for the marks of capitals (Ä, İ, É, Å): in most fonts they reach above
// the ascent, and in a label only as high as its font they are cut off. One pixel more keeps every
// rendering, at any pixel density, clear of the edge. Call again after the label's font changed.
void reserveRoomForAccents(QLabel *label);

} // namespace ww
