#include "practice/centre/books/money.h"

#include "platform/format.h"
#include "platform/numbers.h"

#include <cmath>

namespace practice::centre {

Money ParseMoney(const QString& text)
{
    return Saturate<Money>(std::round(ParseDouble(text) * kYuan));
}

QString MoneyText(Money amount, int decimals)
{
    return QString::number(double(amount) / kYuan, 'f', decimals);
}

} // namespace practice::centre
