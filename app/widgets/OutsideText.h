#pragma once

#include <QString>

class QFontMetrics;
class QWidget;

// Texts that come from outside the program (a server's model names and errors, addresses, file
// paths, preset names, the user's own words) as the windows show them: never as markup, and never
// wider than a label may grow.
namespace ww::outsideText {

// A tooltip that shows the text as it is: a tooltip's text that looks like markup is drawn as
// markup, images and all. Cut in its middle past a few hundred characters.
QString toolTip(const QString &text);
// Gives `widget` that tooltip and the same words, plain, as its accessible description: without
// one, screen readers are handed the tooltip's markup.
void setToolTip(QWidget *widget, const QString &text);

// The widest such a text stands in a label: some sixty characters of its font.
int widest(const QFontMetrics &metrics);

// The text cut in its middle to `width` pixels (to widest() without one), so that the label holding
// it never grows past them; an address keeps its scheme and its end.
QString elided(const QString &text, const QFontMetrics &metrics, int width);
QString elided(const QString &text, const QFontMetrics &metrics);

// The text as a wrapped label `width` pixels wide (widest() without one) shows it: such a label
// breaks lines only between words, so a wider word is cut in its middle; past a thousand characters
// only the text's two ends are kept.
QString wrappable(const QString &text, const QFontMetrics &metrics, int width);
QString wrappable(const QString &text, const QFontMetrics &metrics);

} // namespace ww::outsideText
