#include "trading/session/rules/price_rules.h"

#include "platform/gbk.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/rules/code_rules.h"

#include <cmath>

namespace {

constexpr fee_rate kUsualFee{0.005f, 5};
constexpr fee_rate kNewIssueFee{0, 1};

// 0 for no limit.
double LimitRate(const QString& name, TradeSecurityKind kind)
{
    using enum TradeSecurityKind;
    if (name.startsWith('N')) // its first trading day
        return 0;
    if (name.contains("ST") || name.startsWith('S') || kind == TransferBoard)
        return 0.05;
    const bool bondOrWarrant = (kind >= SzWarrant && kind <= SzRepo) || (kind >= ShWarrant && kind <= ShRepo);
    return bondOrWarrant ? 0 : 0.1;
}

double RoundToTick(double ticks)
{
    return std::trunc(ticks + 0.501);
}

fee_rate BondFeeOrUsual(const QString& code, int market, const market_fees& fees)
{
    return GetBondKind(code, market) != BondKind::None ? fees.bonds : kUsualFee;
}

fee_rate ShanghaiFee(const QString& code)
{
    const market_fees& fees = g_connectOptions.shanghaiFees;
    if (code.startsWith('5'))
        return fees.funds;
    if (code.startsWith('9'))
        return fees.bShares;
    return code.startsWith('6') ? fees.aShares : BondFeeOrUsual(code, kShanghai, fees);
}

fee_rate ShenzhenFee(const QString& code)
{
    const market_fees& fees = g_connectOptions.shenzhenFees;
    if (code.startsWith("42")) // traded in US dollars, as Shanghai's B shares are
        return g_connectOptions.shanghaiFees.bShares;
    if (code.startsWith('0') || (code.startsWith('4') && !code.startsWith("41")))
        return fees.aShares;
    if (code.startsWith('2'))
        return fees.bShares;
    return code.startsWith("184") ? fees.funds : BondFeeOrUsual(code, kShenzhen, fees);
}

} // namespace

limit_prices CalcLimitPrice(const QString& name, const QString& code, int market, float reference)
{
    const double rate = LimitRate(name, GetTradeSecurityKind(market, code));
    if (rate == 0)
        return {};
    const double scale = GetTradePriceDecimals(code) == 3 ? 1000 : 100;
    // Without the float's own error, which for a price in the hundreds would tip half a tick the wrong way.
    const double ticks = std::round(reference * 1000.0) / 1000 * scale;
    return {float(RoundToTick(ticks + RoundToTick(ticks * rate)) / scale),
            float(RoundToTick(ticks * (1 - rate)) / scale)};
}

limit_prices GetLimitPrices(const QString& name, const QString& code, int market, float reference)
{
    if (!g_shellMode && g_hostQuoteFn) {
        float prices[3] = {reference};
        if (g_hostQuoteFn(ToGbk(code).constData(), market, HOST_ITEM_LIMIT_PRICES, prices, 1, 0, 0, 0, 0, 0, 0) == 1)
            return {prices[1], prices[2]};
    }
    return CalcLimitPrice(name, code, market, reference);
}

fee_rate GetFeeRate(const QString& code, int market)
{
    if (g_serverOptions.feeOfCode.contains(code))
        return g_serverOptions.feeOfCode.value(code);
    if (code.startsWith("003") || code.startsWith("73"))
        return kNewIssueFee;
    switch (market == kShenzhen || market == kShanghai ? market : GetCodeClass(code)) {
    case kShanghai: return ShanghaiFee(code);
    case kShenzhen: return ShenzhenFee(code);
    default: return kUsualFee;
    }
}
