// Volumes and amounts as lists show them, in units of 万 and 亿. Most texts are padded with blanks on the left.
#pragma once

#include <QString>

#include <cstdint>

// A width of 2 or 3 pads with zeros.
QString FormatInt(int value, int width = 0);
QString FormatFloat3(float value);

// Of a count that is already in units of 10,000, as share capital is.
QString FormatWanAmount(int value);
QString FormatVolume(int64_t volume);
QString FormatVolumeShort(int64_t volume);
// Both give "--- " for what cannot be an amount.
QString FormatAmount(double amount);
QString FormatAmountShort(float amount);
// Always in 万, without padding; empty when negative.
QString FormatWanText(float amount);

enum class NumberDecoration { None, Percent, Sign };
// Drops the padding, then adds "%" behind or, for a positive number, "+" in front.
QString DecorateNumberText(const QString& text, NumberDecoration decoration, bool positive);
