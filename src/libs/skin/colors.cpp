#include "libs/skin/colors.h"

#include <algorithm>

namespace {

float Shifted(float value, int percent)
{
    const float share = float(std::clamp(percent, -100, 100)) / 100;
    return std::clamp(value + (share > 0 ? 1 - value : value) * share, 0.0f, 1.0f);
}

} // namespace

QColor HLS_TRANSFORM(const QColor& color, int lightness, int saturation)
{
    const QColor hsl = color.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), Shifted(hsl.hslSaturationF(), saturation),
                            Shifted(hsl.lightnessF(), lightness))
        .toRgb();
}
