#pragma once

#include "app/widgets/AccentRoom.h"
#include "app/widgets/Contrast.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>

// Colours and text styles of the editor window, taken from the platform palette so that light and
// dark themes both read well.
namespace ww::Look {

inline bool isDark(const QPalette &palette) { return palette.color(QPalette::Window).lightnessF() < 0.5; }

inline QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// `top`, with its transparency, laid over the opaque `bottom`.
inline QColor over(const QColor &bottom, const QColor &top)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(bottom.redF() * (1 - a) + top.redF() * a, bottom.greenF() * (1 - a) + top.greenF() * a,
                            bottom.blueF() * (1 - a) + top.blueF() * a);
}

// Quieter than the text, still readable on the window when drawn small (WCAG AA): a fixed share of the text colour fell
// below it on some themes.
inline QColor secondaryText(const QPalette &palette)
{
    return contrast::dimmedOn(palette.color(QPalette::WindowText), palette.color(QPalette::Window), contrast::forSecondaryText);
}
inline QColor separator(const QPalette &palette) { return withAlpha(palette.color(QPalette::WindowText), 0.16); }
inline QColor accent(const QPalette &palette) { return palette.color(QPalette::Highlight); }
// Red and green as text on the window: shaded, where a theme's window needs it, to read there (WCAG AA)
// when they colour an edit of a single punctuation mark, a few thin strokes drawn lighter than their
// colour: a margin over the 7:1 of quieter texts.
inline QColor red(const QPalette &palette)
{
    return contrast::readableOn(isDark(palette) ? QColor(0xff, 0x7b, 0x72) : QColor(0xc0, 0x1c, 0x28), palette.color(QPalette::Window),
                                contrast::forSecondaryText + 1.0);
}
inline QColor green(const QPalette &palette)
{
    return contrast::readableOn(isDark(palette) ? QColor(0x57, 0xd3, 0x7a) : QColor(0x1a, 0x7f, 0x37), palette.color(QPalette::Window),
                                contrast::forSecondaryText + 1.0);
}

// Point sizes relative to the platform's body font.
enum class TextStyle { caption, callout, body, headline, title2 };

inline QFont font(TextStyle style, const QFont &body)
{
    QFont f = body;
    const qreal base = body.pointSizeF() > 0 ? body.pointSizeF() : 10;
    switch (style) {
    case TextStyle::caption: f.setPointSizeF(base * 0.85); break;
    case TextStyle::callout: f.setPointSizeF(base * 0.95); break;
    case TextStyle::body: break;
    case TextStyle::headline: f.setWeight(QFont::DemiBold); break;
    case TextStyle::title2: f.setPointSizeF(base * 1.45); f.setWeight(QFont::DemiBold); break;
    }
    return f;
}

using ww::reserveRoomForAccents;

// A label in a text style, with room for the accents of its text. Plain text: many hold a model's
// name or the user's words, and a label left to itself draws what looks like markup as markup.
inline QLabel *styledLabel(TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(style, parent ? parent->font() : QFont()));
    reserveRoomForAccents(label);
    return label;
}

inline void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// A control's visible title is also its accessible name.
inline void setTitle(QAbstractButton *button, const QString &title)
{
    button->setText(title);
    button->setAccessibleName(title);
}

// An icon-only control or a picker is named by its tooltip.
inline void setToolTipName(QWidget *widget, const QString &name)
{
    widget->setToolTip(name);
    widget->setAccessibleName(name);
}

inline QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, separator(parent ? parent->palette() : QPalette()));
    line->setPalette(palette);
    return line;
}

} // namespace ww::Look
