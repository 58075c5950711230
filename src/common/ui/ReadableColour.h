#pragma once

#include <QColor>

class QPalette;

namespace ardl {

// The contrast ratio of two colours, from 1 (the same) to 21 (black on
// white), as accessibility guidelines measure it.
double ContrastRatio(const QColor &a, const QColor &b);

// The colour to write text of `wanted`'s meaning in on `palette`'s base:
// `wanted` itself on a light base, for which the program's colours were
// chosen. On a dark base a colour that reads at less than 4.5:1 is mixed
// with white just enough to reach it, which keeps its hue; black, plain
// text there, becomes the palette's text colour. The palette's active
// colours count, whatever its current group.
QColor ReadableOn(const QColor &wanted, const QPalette &palette);

} // namespace ardl
