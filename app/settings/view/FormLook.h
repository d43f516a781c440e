#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QScrollArea;
class QWidget;

namespace ww {

// The settings tabs' shared look: sections of a grouped form, hints in the caption font and the
// secondary colour, red and green that stay readable on light and dark palettes.
namespace formLook {

enum class Tone { primary, secondary, red, green };

// A section with an optional title and a vertical layout; `layout` receives it.
QGroupBox *section(const QString &title, QBoxLayout **layout, QWidget *parent = nullptr);
// A word-wrapped caption-sized text.
QLabel *caption(const QString &text, Tone tone = Tone::secondary, QWidget *parent = nullptr);
// Sets the label's colour from its palette; call again after a palette change.
void setTone(QWidget *widget, Tone tone);
QColor toneColor(const QWidget &widget, Tone tone);
// A frameless vertically scrolling page around `content`, so long texts are never cut off.
QScrollArea *scrollingPage(QWidget *content, QWidget *parent = nullptr);
// A tinted symbol at 1x, 2x and 3x.
QIcon symbolIcon(const QString &name, const QColor &color, int size = 16);

} // namespace formLook

} // namespace ww
