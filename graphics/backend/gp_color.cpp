/*
 * Each colour function here splits a colour into its channels with the accessors and rebuilds the
 * result with MakeColor or with masks.
 */
#include "graphics/backend/gp_color.h"

#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace velk {

TVelkGPColor GrayColor(TVelkGPColor C)
{
    // Example: red 200, green 100 and blue 0 give 112 + 33 + 0 = 145 in every channel.
    const auto gray = static_cast<std::uint8_t>(
        Round<int>(ColorRed(C) * 0.56 + ColorGreen(C) * 0.33 + ColorBlue(C) * 0.11));
    return MakeColor(ColorAlpha(C), gray, gray, gray);
}

namespace {

std::uint8_t LerpChannel(int A, int B, double T)
{
    // A NaN or a huge T would make the step undefined to convert: it adds nothing.
    const int step = TryFloatToInt<int>(std::clamp((B - A) * T, -255.0, 255.0)).value_or(0);
    return static_cast<std::uint8_t>(std::clamp(A + step, 0, 255));
}

} // namespace

TVelkGPColor LerpColor(TVelkGPColor A, TVelkGPColor B, float T)
{
    return MakeColor(LerpChannel(ColorAlpha(A), ColorAlpha(B), T), LerpChannel(ColorRed(A), ColorRed(B), T),
                     LerpChannel(ColorGreen(A), ColorGreen(B), T), LerpChannel(ColorBlue(A), ColorBlue(B), T));
}

TVelkGPColor ColorWithOpacity(TVelkGPColor C, float Opacity)
{
    if (Opacity >= 1)
        return C;
    if (!(Opacity > 0))
        return C & 0x00FFFFFF;
    // Example: alpha 255 at Opacity 0.5 gives 127.5, which truncates to 127.
    const auto alpha = static_cast<std::uint8_t>(Trunc<int>(ColorAlpha(C) * double(Opacity)));
    return (C & 0x00FFFFFF) | TVelkGPColor{alpha} << 24;
}

} // namespace velk
