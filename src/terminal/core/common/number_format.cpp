#include "terminal/core/common/number_format.h"

#include "platform/format.h"
#include "terminal/core/common/text.h"

namespace {

constexpr int kWan = 10'000;
constexpr double kYi = 1e8;
constexpr char kNoAmount[] = "--- ";

bool IsWithin(int64_t value, int64_t magnitude)
{
    return value > -magnitude && value < magnitude;
}

} // namespace

QString FormatInt(int value, int width)
{
    return Format(width == 2 ? "%02d" : width == 3 ? "%03d" : "%d", value);
}

QString FormatFloat3(float value)
{
    return Format("%.3f", value);
}

QString FormatWanAmount(int value)
{
    if (value < kWan)
        return Format("%4d万", value);
    return Format(value < 100'000 ? "%6.2f亿" : value < 1'000'000 ? "%6.1f亿" : "%6.0f亿", double(value) / kWan);
}

QString FormatVolume(int64_t volume)
{
    if (IsWithin(volume, 100'000))
        return Format("%6d", volume);
    return IsWithin(volume, 1'000'000) ? Format("%7.1f万", double(volume) / kWan) : Format("%6d万", volume / kWan);
}

QString FormatVolumeShort(int64_t volume)
{
    return IsWithin(volume, 100'000) ? Format("%7d", volume) : Format("%7d万", volume / kWan);
}

QString FormatAmount(double amount)
{
    if (std::isnan(amount) || amount < 0 || amount > 1e15)
        return kNoAmount;
    if (amount < kWan)
        return Format("%7.2f", amount);
    return amount < kYi ? Format("%7.2f万", amount / kWan) : Format("%7.2f亿", amount / kYi);
}

QString FormatAmountShort(float amount)
{
    if (std::isnan(amount) || amount <= 0 || amount > 1e16)
        return kNoAmount;
    if (amount < kWan)
        return Format("%6.1f", amount);
    if (amount < kYi)
        return Format("%5.0f万", double(amount) / kWan);
    return Format(amount < 1e10 ? "%6.2f亿" : amount < 1e11 ? "%6.1f亿" : "%6.0f亿", amount / kYi);
}

QString FormatWanText(float amount)
{
    return amount >= 0 ? Format("%.0f万", double(amount) / kWan) : QString();
}

QString DecorateNumberText(const QString& text, NumberDecoration decoration, bool positive)
{
    const QString trimmed = TrimSpaces(text);
    if (decoration == NumberDecoration::Percent)
        return trimmed + u'%';
    return decoration == NumberDecoration::Sign && positive ? u'+' + trimmed : trimmed;
}
