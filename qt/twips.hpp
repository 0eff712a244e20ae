#pragma once
// Places and sizes of the windows are given in 1/1440 inch; one pixel is 15 of them at 96 dpi
// logical (Qt scales for high-dpi screens).

namespace ravelin::qt {

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel (halves away from zero).
constexpr int px(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// Pixels to twips.
constexpr int twips(int pixels) {
    return pixels * kTwipsPerPixel;
}

static_assert(px(100) == 7 && px(90) == 6 && px(-100) == -7 && px(7020) == 468);

}  // namespace ravelin::qt
