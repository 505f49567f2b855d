#include "trading/special/portfolio_orders.h"

#include <cmath>

namespace {

constexpr int kLot = 100;
constexpr double kLowestPrice = 0.0001;

} // namespace

int EqualQuantity(int64_t total, int members)
{
    return members > 0 ? int(total / members / kLot * kLot) : 0;
}

int QuantityForAmount(double amount, double price)
{
    if (price < kLowestPrice || amount <= 0)
        return 0;
    // 10,100 yuan at 10.10 is ten lots: a float quotient would give nine.
    const int64_t amountMilli = std::llround(amount * 1000);
    const int64_t priceMilli = std::llround(price * 1000);
    return priceMilli > 0 ? int(amountMilli / (priceMilli * kLot) * kLot) : 0;
}

QString LevelPriceText(const WtLine& quote, int level, bool sells)
{
    const FieldId field = level <= 0
                              ? FieldId::LastPrice
                              : QuoteLevel(sells ? FieldId::BidPrice : FieldId::AskPrice, std::min(level, 5) - 1);
    const QString text = quote.GetItemValueFromID(field).trimmed();
    return text.isEmpty() ? quote.GetItemValueFromID(FieldId::PreviousClose).trimmed() : text;
}

QString SharePercentText(int members)
{
    return QString::number(members > 0 ? 100 / members : 0);
}
