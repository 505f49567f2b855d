// Colours as files and settings store them, and a lightness transform.
#pragma once

#include <QColor>

#include <cstdint>

// Stored colours are 0x00BBGGRR. A literal given straight to QColor is 0xRRGGBB.
constexpr QColor FromColorRef(uint32_t stored)
{
    return {int(stored & 0xFF), int(stored >> 8 & 0xFF), int(stored >> 16 & 0xFF)};
}

inline uint32_t ToColorRef(const QColor& color)
{
    return uint32_t(color.red() | color.green() << 8 | color.blue() << 16);
}

// Moves lightness and saturation that many percent of the way to their maximum or, when negative, to zero.
QColor HLS_TRANSFORM(const QColor& color, int lightness, int saturation);
