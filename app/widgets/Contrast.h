#pragma once

#include <QColor>
#include <QPalette>

namespace ww::contrast {

// WCAG 2 contrast: 4.5:1 for text, 3:1 for the parts of controls.
constexpr double forText = 4.5;
constexpr double forControls = 3.0;
// A quieter text's colour: such text is often set smaller, and its thin strokes are drawn lighter than
// their colour, so the colour keeps 7:1 (WCAG AAA) for the drawn text to reach 4.5:1.
constexpr double forSecondaryText = 7.0;

double relativeLuminance(const QColor &color);
// From 1 (the same) to 21 (black on white); the order of the two does not matter.
double ratio(const QColor &a, const QColor &b);

// `color`, or the nearest shade of it towards white (on a dark background) or black (on a light
// one) that reaches `least` against `background`.
QColor readableOn(const QColor &color, const QColor &background, double least = forText);

// `color` taken towards `background` as far as it still reaches `least` against it, at most halfway:
// a hint that reads as dimmer than the text beside it, yet is readable.
QColor dimmedOn(const QColor &color, const QColor &background, double least = forText);

// Of the window and the button colour, the one the text reads worse on: a caption or a control's
// edge may sit on either, since some styles draw a section's fill in the button colour.
QColor nearerBackground(const QPalette &palette);

} // namespace ww::contrast
