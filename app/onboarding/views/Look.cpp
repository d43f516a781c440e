/*
 * Works out fonts and colours from the QFont or QPalette passed in and keeps nothing between
 * calls. What a caller gets is therefore a snapshot: after a theme or font change it has to ask
 * again and set the result anew. The tints and the secondary colour are fitted to the palette's
 * window colour, so they suit text drawn straight on the window.
 */
#include "app/onboarding/views/Look.h"

#include "app/widgets/AccentRoom.h"
#include "app/widgets/Contrast.h"

#include <QLabel>

namespace ww::look {

QFont font(TextStyle style, const QFont &base)
{
    QFont font = base;
    // A font sized in pixels reports a point size of -1; 10 points then stand in for it. With an
    // 11 point base, title3 becomes 14.3 points.
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    switch (style) {
    case TextStyle::body: break;
    case TextStyle::bold: font.setBold(true); break;
    case TextStyle::headline: font.setWeight(QFont::DemiBold); break;
    case TextStyle::callout: font.setPointSizeF(size * 0.94); break;
    case TextStyle::caption: font.setPointSizeF(size * 0.86); break;
    case TextStyle::title2: font.setPointSizeF(size * 1.55); break;
    case TextStyle::title3:
        font.setPointSizeF(size * 1.3);
        font.setWeight(QFont::DemiBold);
        break;
    }
    return font;
}

bool isDark(const QPalette &palette)
{
    // Judged by the window colour itself, so it holds for any theme, whatever its name.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

namespace {
QColor blend(const QColor &from, const QColor &to, qreal amount)
{
    // Linear for each channel: 0 gives from, 1 gives to. A white window with black text at 0.12
    // gives 0.88 in each channel, a light grey. The result is opaque.
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}
} // namespace

// Quieter than the text, still readable on the window when drawn small (WCAG AA): a fixed blend fell below it on some themes.
QColor secondary(const QPalette &palette)
{
    return contrast::dimmedOn(palette.color(QPalette::WindowText), palette.color(QPalette::Window), contrast::forSecondaryText);
}

QColor quaternary(const QPalette &palette)
{
    return blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.12);
}

namespace {
QColor plainTint(Tint tint, bool dark)
{
    switch (tint) {
    case Tint::blue: return dark ? QColor(0x4d, 0xa3, 0xff) : QColor(0x1c, 0x71, 0xd8);
    case Tint::green: return dark ? QColor(0x57, 0xd1, 0x6c) : QColor(0x26, 0xa2, 0x69);
    case Tint::orange: return dark ? QColor(0xff, 0xa3, 0x48) : QColor(0xc6, 0x46, 0x00);
    case Tint::red: return dark ? QColor(0xff, 0x6b, 0x6b) : QColor(0xc0, 0x1c, 0x28);
    }
    return {};
}
} // namespace

// Shaded, where a theme's window needs it, to read as text there (WCAG AA): a tint also colours
// status texts, and its symbols sit on fills of itself.
QColor tint(Tint tint, const QPalette &palette)
{
    return contrast::readableOn(plainTint(tint, isDark(palette)), palette.color(QPalette::Window));
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QLabel *label(const QString &text, TextStyle style, bool secondaryColor, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text shows characters such as < as they are instead of reading them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(style, label->font()));
    reserveRoomForAccents(label);
    // The colour goes into the label's own palette and stays there, so the owner must set it again
    // when the theme changes.
    if (secondaryColor)
        setTextColor(label, secondary(label->palette()));
    return label;
}

} // namespace ww::look
