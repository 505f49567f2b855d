#include "terminal/core/securities/security_traits.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"

namespace {

constexpr etf_entry kEtfs[] = {
    {MARKET_SH, "510050", "上证50  ETF", "510051", "000016"}, {MARKET_SH, "510180", "上证180 ETF", "510181", "000010"},
    {MARKET_SH, "510880", "上证红利ETF", "510881", "000015"}, {MARKET_SZ, "159901", "深证100 ETF", "159901", "399004"},
    {MARKET_SZ, "159902", "中小板  ETF", "159902", "399101"},
};

constexpr float kHighestSmallFundPrice = 10;

bool HasFundQuotes(const stock_code_record* record)
{
    return record && HasServerFeature(ServerFeature::FundQuotes);
}

bool IsShanghaiEtf(const stock_code_record* record)
{
    return record->market == MARKET_SH && FindEtf(record);
}

bool IsShenzhenOpenFund(const stock_code_record* record)
{
    return record->market == MARKET_SZ && GetSecurityKind(record) == SecurityKind::SzOpenFund;
}

bool IsShare(const stock_code_record* record)
{
    const SecurityKind kind = GetSecurityKind(record);
    return IsAShare(kind) || IsBShare(kind);
}

} // namespace

std::span<const etf_entry> EtfTable()
{
    return kEtfs;
}

const etf_entry* FindEtf(const stock_code_record* record)
{
    const auto found = std::ranges::find_if(kEtfs, [record](const etf_entry& etf) {
        return record && etf.market == record->market && record->code.View() == QByteArrayView(etf.code);
    });
    return found == std::end(kEtfs) ? nullptr : found;
}

bool IsListedEtf(const stock_code_record* record)
{
    return HasFundQuotes(record) &&
           (IsShanghaiEtf(record) || (record->market == MARKET_SZ && record->code.View().startsWith("1599")));
}

bool IsSmallFundCode(const stock_code_record* record)
{
    return HasFundQuotes(record) &&
           (IsShanghaiEtf(record) ||
            (IsShenzhenOpenFund(record) && g_stockTable->GetPrevClose(record) <= kHighestSmallFundPrice));
}

bool IsFundLikeCode(const stock_code_record* record)
{
    return HasFundQuotes(record) &&
           (IsShanghaiEtf(record) || IsShenzhenOpenFund(record) || IsTreasuryBond(GetSecurityKind(record)));
}

bool IsBigOrderVolume(uint32_t volume, const stock_code_record* record)
{
    return IsShare(record) && std::cmp_greater_equal(volume, g_settings.hlightNowVol);
}

bool IsBigOrderAmount(float amount, const stock_code_record* record)
{
    return IsShare(record) && amount >= g_settings.hlightAmout * 10000.0;
}

bool IsDeepQuoteStock(const stock_code_record* record)
{
    return record && IsDeepQuoteOn() && IsMainMarket(record->market) && !IsIndexRecord(record);
}
