#include "ReadableColour.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace ardl {

namespace {

constexpr double MinimumContrast = 4.5;

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(const QColor &colour)
{
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// `colour` moved `step` 255ths of the way to white.
QColor towardsWhite(const QColor &colour, int step)
{
    const auto part = [step](int v) { return v + (255 - v) * step / 255; };
    return QColor(part(colour.red()), part(colour.green()), part(colour.blue()));
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &wanted, const QPalette &palette)
{
    // The colours of the normal look, whatever state (a list disabled while
    // a run fills it) the palette was taken in.
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // A plainly light base is told without the luminance formula: its power
    // function alone would cost a window at rest some 250 KiB of pages of the
    // maths library, and light desktops are the most common.
    if (qGray(base.rgb()) >= 160)
        return wanted;
    const bool darkBase = ContrastRatio(base, Qt::white) > ContrastRatio(base, Qt::black);
    if (!darkBase || ContrastRatio(wanted, base) >= MinimumContrast)
        return wanted;
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    if (wanted.hslSaturation() == 0 && ContrastRatio(text, base) >= MinimumContrast)
        return text;
    // Lighter in small steps: the first that reads is the closest to the
    // colour asked for.
    for (int step = 1; step < 255; ++step) {
        const QColor lighter = towardsWhite(wanted, step);
        if (ContrastRatio(lighter, base) >= MinimumContrast)
            return lighter;
    }
    return QColor(Qt::white);
}

} // namespace ardl
