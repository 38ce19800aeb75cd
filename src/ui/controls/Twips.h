#pragma once

#include <cmath>

// Design geometry is kept in twips (1/1440 inch); the screen works in pixels. At the usual
// 96 dpi one pixel is 15 twips, which is the scale every layout rule of the window assumes.

namespace qm {

inline constexpr int TwipsPerPixel = 15;

// Twips to whole pixels, rounded to the nearest pixel.
inline int px(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

// Pixels to twips.
inline double twips(double pixels) {
    return pixels * TwipsPerPixel;
}

} // namespace qm
