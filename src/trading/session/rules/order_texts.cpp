#include "trading/session/rules/order_texts.h"

#include <algorithm>
#include <span>

namespace {

using Words = std::span<const char* const>;

constexpr const char* kDirections[] = {"买入", "卖出"};
constexpr const char* kOffsetFlags[] = {"开仓", "平仓", "平今"};
constexpr const char* kHedgeFlags[] = {"投机", "保值"};

QString WordOf(Words words, int number)
{
    return words[size_t(number) < words.size() ? number : 0];
}

int NumberOf(Words words, const QString& text)
{
    const auto found = std::ranges::find_if(words, [&](const char* word) { return text == word; });
    return found == words.end() ? 0 : int(found - words.begin());
}

} // namespace

QString GetDirectionText(int direction)
{
    return WordOf(kDirections, direction);
}

int GetDirectionFromText(const QString& text)
{
    return NumberOf(kDirections, text);
}

QString GetOffsetFlagText(int flag)
{
    return WordOf(kOffsetFlags, flag);
}

int GetOffsetFlagFromText(const QString& text)
{
    return NumberOf(kOffsetFlags, text);
}

QString GetHedgeFlagText(int flag)
{
    return WordOf(kHedgeFlags, flag);
}

int GetHedgeFlagFromText(const QString& text)
{
    return NumberOf(kHedgeFlags, text);
}

QString FuturesTermsText(const QString& tradingCode, int hedge)
{
    return "交易编码: " + tradingCode + "\r\n投机保值: " + GetHedgeFlagText(hedge) + "\r\n";
}
