#include "terminal/core/securities/security_kind.h"

#include "terminal/core/common/market_state.h"

#include <algorithm>
#include <span>

namespace {

using enum SecurityKind;

struct PrefixRule {
    QByteArrayView prefix;
    SecurityKind kind;
};

// The first rule that fits holds.
constexpr PrefixRule kShenzhenRules[] = {
    {"00", SzAShare},      {"03", SzWarrant}, {"08", SzWarrant},   {"10", SzTreasuryBond}, {"11", SzCorporateBond},
    {"12", SzConvertible}, {"13", SzRepo},    {"15", SzOpenFund},  {"16", SzOpenFund},     {"17", SzFund},
    {"18", SzFund},        {"2", SzBShare},   {"4", SzThirdBoard},
};
constexpr PrefixRule kShanghaiRules[] = {
    {"6", ShAShare},        {"58", ShWarrant},      {"5", ShFund},           {"0", ShTreasuryBond},
    {"75", ShTreasuryBond}, {"77", ShTreasuryBond}, {"12", ShCorporateBond}, {"1", ShConvertible},
    {"2", ShRepo},          {"900", ShBShare},
};

// -1 unless the code is six digits.
int NumberOf(QByteArrayView code)
{
    if (code.size() != kStockCodeLength)
        return -1;
    int number = 0;
    for (const char digit : code) {
        if (digit < '0' || digit > '9')
            return -1;
        number = number * 10 + digit - '0';
    }
    return number;
}

SecurityKind KindByRules(std::span<const PrefixRule> rules, QByteArrayView code, SecurityKind other)
{
    const auto rule = std::ranges::find_if(rules, [&](const PrefixRule& each) { return code.startsWith(each.prefix); });
    return rule == rules.end() ? other : rule->kind;
}

SecurityKind KindOf(int market, QByteArrayView code)
{
    // Shanghai's codes up to here are indexes, though they begin like its treasury bonds.
    constexpr int kLastIndexNumber = 30;

    if (market == MARKET_SH)
        return NumberOf(code) <= kLastIndexNumber ? ShOther : KindByRules(kShanghaiRules, code, ShOther);
    if (market != MARKET_SZ)
        return SecurityKind(market);
    if (NumberOf(code) < 0)
        return SzOther;
    if (code.startsWith("002") && HasServerFeature(ServerFeature::SmeBoard))
        return SzSmeBoard;
    return KindByRules(kShenzhenRules, code, SzOther);
}

bool IsIndex(int market, QByteArrayView code)
{
    if (!IsMainMarket(market))
        return false;
    if (code.startsWith("88") || code.startsWith("83"))
        return true;
    if (market == MARKET_SZ)
        return code.startsWith("39");
    const int number = NumberOf(code);
    return number > 999000 || (number >= 0 && number < 30) || number == 300 || (number >= 900 && number <= 999);
}

} // namespace

SecurityKind GetSecurityKind(int market, const QString& code)
{
    return KindOf(market, code.toLatin1());
}

SecurityKind GetSecurityKind(const stock_code_record* record)
{
    return record ? KindOf(record->market, record->code.View()) : SzOther;
}

bool IsIndexCode(const QString& code, int market)
{
    return IsIndex(market, code.toLatin1());
}

bool IsIndexRecord(const stock_code_record* record)
{
    return record && IsIndex(record->market, record->code.View());
}

bool IsVolumeInLots(int market, const QString& code)
{
    const SecurityKind kind = GetSecurityKind(market, code);
    return IsIndexCode(code, market) || !(IsWarrant(kind) || IsBondOrRepo(kind));
}
