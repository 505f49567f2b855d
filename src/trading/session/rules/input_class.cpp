#include "trading/session/rules/input_class.h"

#include "trading/session/settings/trade_settings.h"

#include <algorithm>

namespace {

constexpr qsizetype kUnlimited = std::numeric_limits<qsizetype>::max();

struct Alphabet {
    bool digits;
    bool letters;
    QStringView others = {};
    qsizetype maxPoints = kUnlimited;

    bool Has(QChar c) const
    {
        return (digits && c >= '0' && c <= '9') || (letters && c.unicode() < 0x80 && c.isLetter()) ||
               others.contains(c);
    }
};

std::optional<Alphabet> AlphabetOf(InputClass inputClass)
{
    switch (inputClass) {
        using enum InputClass;
    case Digits:
    case Quantity: return Alphabet{true, false};
    case Letters: return Alphabet{false, true};
    case LettersAndDigits: return Alphabet{true, true};
    case Decimal: return Alphabet{true, false, u".", 1};
    case Email: return Alphabet{true, true, u"@."};
    case NetworkAddress: return Alphabet{true, false, u".", 3};
    case Masked: return Alphabet{false, false, u"*"};
    case SignedDecimal: return Alphabet{true, false, u".-", 1};
    default: return std::nullopt;
    }
}

} // namespace

bool ValidateInputText(const QString& text, InputClass inputClass, int maxDecimals)
{
    const std::optional<Alphabet> alphabet = AlphabetOf(inputClass);
    if (!alphabet)
        return true;
    const bool bounded =
        inputClass == InputClass::Decimal && maxDecimals > 0 && !g_serverOptions.unlimitedPriceDecimals;
    if (bounded && text.section('.', 1).size() > maxDecimals)
        return false;
    return std::ranges::all_of(text, [&](QChar c) { return alphabet->Has(c); }) &&
           text.count('.') <= alphabet->maxPoints && text.count('-') <= 1;
}

bool ValidateFixedDecimalText(const QString& text, int decimals)
{
    return ValidateInputText(text, InputClass::Decimal) && text.section('.', 1).size() <= decimals;
}
