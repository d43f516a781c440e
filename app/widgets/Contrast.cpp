/*
 * Works out contrast from relative luminance and searches for shades by it. Both searches test the
 * given colour first, then mix it in small fixed steps towards an end colour, measuring each shade
 * against the background.
 */
#include "app/widgets/Contrast.h"

#include <algorithm>
#include <cmath>

namespace ww::contrast {

namespace {

double linear(double channel)
{
    // Undoes the sRGB curve, so that the weighted sum below adds up linear light.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor mixed(const QColor &from, const QColor &to, double share)
{
    auto channel = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), from.alphaF());
}

} // namespace

double relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor &a, const QColor &b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor &color, const QColor &background, double least)
{
    if (ratio(color, background) >= least)
        return color;
    // Near a luminance of 0.18 white and black contrast about equally, 1.05 / 0.23 and 0.23 /
    // 0.05, both about 4.6; below it white reaches further.
    const QColor end = relativeLuminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 1; step <= 20; ++step) {
        const QColor shade = mixed(color, end, step / 20.0);
        if (ratio(shade, background) >= least)
            return shade;
    }
    // Even the full end colour may fall short, as for 7:1 on a middle grey; it is then the best
    // there is.
    return end;
}

QColor dimmedOn(const QColor &color, const QColor &background, double least)
{
    if (ratio(color, background) < least)
        return readableOn(color, background, least);
    QColor dimmed = color;
    for (int step = 1; step <= 20; ++step) {
        // Twenty steps of a fortieth end at a share of 0.5. The last shade that passed is kept.
        const QColor shade = mixed(color, background, step / 40.0);
        if (ratio(shade, background) < least)
            break;
        dimmed = shade;
    }
    return dimmed;
}

QColor nearerBackground(const QPalette &palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    const QColor button = palette.color(QPalette::Button);
    return ratio(text, button) < ratio(text, window) ? button : window;
}

} // namespace ww::contrast
