#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QLabel;
class QWidget;

namespace ww::look {

// The platform's text styles, relative to the desktop's own font so they follow its size and DPI.
enum class TextStyle { body, bold, headline, callout, caption, title2, title3 };
QFont font(TextStyle style, const QFont &base);

// Text of lesser weight: the window text blended towards the background.
QColor secondary(const QPalette &palette);
// A faint fill for chips and rows.
QColor quaternary(const QPalette &palette);

// The standard colours, a little lighter on a dark background so they keep their contrast.
enum class Tint { blue, green, orange, red };
QColor tint(Tint tint, const QPalette &palette);

bool isDark(const QPalette &palette);

// A label that wraps, in a text style, optionally in the secondary colour.
QLabel *label(const QString &text, TextStyle style, bool secondaryColor, QWidget *parent = nullptr);
void setTextColor(QWidget *widget, const QColor &color);

} // namespace ww::look
