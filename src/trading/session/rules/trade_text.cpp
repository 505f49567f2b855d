#include "trading/session/rules/trade_text.h"

#include "platform/format.h"

QString PriceToText(double price, int decimals)
{
    return decimals == 2 ? Format("%.2f", price) : Format("%.3f", price);
}

QString MoneyText(double amount)
{
    return QString::number(amount, 'f', kMoneyDecimals);
}

QString ExpandShortCode(const QString& code)
{
    switch (code.size()) {
    case 3: return "600" + code;
    case 4: return "00" + code;
    default: return code;
    }
}

QString GetDelimitedField(const QString& text, int number, QChar separator)
{
    return number < 1 ? QString() : text.section(separator, number - 1, number - 1);
}

QString GetCommaField(const QString& text, int number)
{
    return GetDelimitedField(text, number, ',');
}
