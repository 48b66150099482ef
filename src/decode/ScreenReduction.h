#pragma once

// A picture that a plug-in decoded at full size, reduced for the screen as
// the JPEG decoder reduces its pictures (1/2, 1/4 or 1/8, JpegDecoder's
// ScaleDenominator): the loader keeps and shows the smaller picture, and the
// view asks for the full size when it is zoomed in, as it does for a JPEG.

#include <QImage>
#include <QSize>

namespace ScreenReduction {

// Each output pixel the average of its denominator × denominator block (the
// blocks of the last row and column cut off where the picture ends); the
// output is ceil(size / denominator). A 32-bit picture keeps its format;
// anything else, and a denominator of 1, comes back unchanged.
QImage Reduced(const QImage& picture, int denominator);

} // namespace ScreenReduction
