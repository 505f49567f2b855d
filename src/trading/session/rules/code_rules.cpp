#include "trading/session/rules/code_rules.h"

#include "platform/format.h"
#include "trading/session/trade_session.h"

#include <span>

namespace {

using Texts = std::span<const char* const>;
using enum TradeSecurityKind;

constexpr const char* kShanghaiCodes[] = {"000696", "000896", "009704", "009905", "009908", "100009",
                                          "100087", "100220", "100016", "100177", "100716"};
constexpr const char* kShenzhenCodes[] = {"100115", "126301", "100203", "100210", "100213", "100214", "100215",
                                          "100301", "100303", "111016", "111015", "111017", "111018", "111019"};
constexpr const char* kShanghaiPrefixes[] = {"100", "009", "010", "120", "01",  "02",  "500", "600", "900", "201",
                                             "129", "181", "737", "747", "799", "816", "830", "11",  "19"};
constexpr const char* kShenzhenPrefixes[] = {"184", "188", "200", "00", "101", "125", "080", "131", "160", "161", "42"};
constexpr const char* kThreeDecimalPrefixes[] = {"13", "201", "202", "42", "15", "16", "18", "17", "5"};

constexpr int kLastShanghaiIndex = 30;
constexpr int kFirstShanghaiB = 900000;
constexpr int kLastShanghaiB = 998999;

struct kind_of_prefix {
    const char* prefix;
    TradeSecurityKind kind;
};

// The first match holds.
constexpr kind_of_prefix kShenzhenKinds[] = {
    {"00", SzAShare},      {"03", SzWarrant}, {"08", SzWarrant},    {"10", SzTreasury},   {"11", SzBond},
    {"12", SzConvertible}, {"13", SzRepo},    {"16", SzListedFund}, {"17", SzFund},       {"18", SzFund},
    {"2", SzBShare},       {"39", SzOther},   {"3", SzGrowth},      {"4", TransferBoard}, {"", SzOther},
};
constexpr kind_of_prefix kShanghaiKinds[] = {
    {"0", ShTreasury}, {"12", ShBond},    {"1", ShConvertible}, {"2", ShRepo},      {"58", ShWarrant}, {"5", ShFund},
    {"6", ShAShare},   {"70", ShWarrant}, {"75", ShTreasury},   {"77", ShTreasury}, {"9", ShBShare},   {"", ShOther},
};

bool IsAmong(const QString& code, Texts codes)
{
    return std::ranges::any_of(codes, [&](const char* other) { return code == QLatin1String(other); });
}

bool StartsWithAny(const QString& code, Texts prefixes)
{
    return std::ranges::any_of(prefixes, [&](const char* prefix) { return code.startsWith(QLatin1String(prefix)); });
}

TradeSecurityKind KindByPrefix(const QString& code, std::span<const kind_of_prefix> kinds)
{
    return std::ranges::find_if(kinds, [&](const kind_of_prefix& row) { return code.startsWith(row.prefix); })->kind;
}

int MarketOfType(AccountType type)
{
    if (type == AccountType::ShanghaiA || type == AccountType::ShanghaiB)
        return kShanghai;
    return IsShareholderType(type) ? kShenzhen : kNoExchangeCode;
}

AccountType ShenzhenTypeOf(const QString& code)
{
    if (code.startsWith("42"))
        return AccountType::TransferB;
    if (code.startsWith("41"))
        return AccountType::TransferHk;
    if (code.startsWith('4'))
        return AccountType::TransferA;
    return code.startsWith('2') ? AccountType::ShenzhenB : AccountType::ShenzhenA;
}

// The rule with the longest prefix of the code, the first of equals; or null.
const code_prefix_rule* FindCodeRule(const QString& code)
{
    const QByteArray bytes = ToGbk(code);
    const code_prefix_rule* best = nullptr;
    for (const code_prefix_rule& rule : CurrentSession().codeRules)
        if (bytes.startsWith(rule.prefix.View()) && (!best || rule.prefix.View().size() > best->prefix.View().size()))
            best = &rule;
    return best;
}

} // namespace

int GetCodeClass(const QString& code)
{
    if (const code_prefix_rule* rule = FindCodeRule(code))
        return MarketOfType(AccountType(rule->accountType));
    if (IsAmong(code, kShanghaiCodes))
        return kShanghai;
    if (IsAmong(code, kShenzhenCodes))
        return kShenzhen;
    if (StartsWithAny(code, kShanghaiPrefixes))
        return kShanghai;
    if (StartsWithAny(code, kShenzhenPrefixes) || code.startsWith('3') || code.startsWith('4'))
        return kShenzhen;
    return code.startsWith('0') || code.startsWith('1') ? kMarketUndetermined : kShanghai;
}

AccountType GetCodeKind(const QString& code)
{
    if (const code_prefix_rule* rule = FindCodeRule(code))
        return AccountType(rule->accountType);
    switch (GetCodeClass(code)) {
    case kShanghai: return code.startsWith('9') ? AccountType::ShanghaiB : AccountType::ShanghaiA;
    case kShenzhen: return ShenzhenTypeOf(code);
    default: return AccountType::None;
    }
}

int GetTradePriceDecimals(const QString& code)
{
    if (const code_prefix_rule* rule = FindCodeRule(code))
        return rule->decimals;
    const int value = ParseInt(code);
    return (value >= kFirstShanghaiB && value <= kLastShanghaiB) || StartsWithAny(code, kThreeDecimalPrefixes) ? 3 : 2;
}

BondKind GetBondKind(const QString& code, int market)
{
    if (const code_prefix_rule* rule = FindCodeRule(code)) {
        const auto type = AccountType(rule->accountType);
        const bool holdsBonds = type == AccountType::ShenzhenA || type == AccountType::ShanghaiA;
        return holdsBonds && rule->bondClass >= 0 ? BondKind(rule->bondClass) : BondKind::None;
    }
    if (market == kShenzhen && code.size() == 6 && code.startsWith("10"))
        return BondKind::Treasury;
    if (market == kShanghai && ParseInt(code) > kLastShanghaiIndex) {
        if (code.startsWith('0'))
            return BondKind::Treasury;
        if (code.startsWith("201") || code.startsWith("202"))
            return BondKind::Repo;
    }
    return BondKind::None;
}

TradeSecurityKind GetTradeSecurityKind(int market, const QString& code)
{
    if (market == kShenzhen)
        return KindByPrefix(code, kShenzhenKinds);
    if (market != kShanghai)
        return TradeSecurityKind(market);
    const int value = ParseInt(code);
    const bool isIndex =
        (code.startsWith('0') && value <= kLastShanghaiIndex) || (code.startsWith('9') && value > kLastShanghaiB);
    return isIndex ? ShOther : KindByPrefix(code, kShanghaiKinds);
}
