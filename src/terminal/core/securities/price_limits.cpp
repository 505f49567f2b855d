// Price limits and warrants: the rules that look at a second security.
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"

#include <cmath>

namespace {

constexpr double kUsualLimit = 0.1;
constexpr double kNarrowLimit = 0.05;
constexpr double kThousandths = 1000;

// A little over a half, so that a float just short of a half still rounds up.
double Round(double value)
{
    return std::trunc(value + 0.501);
}

double PercentLimit(double price, double fraction, double ticksPerYuan, PriceLimit limit)
{
    if (limit == PriceLimit::Lower)
        return Round(price * ticksPerYuan * (1 - fraction)) / ticksPerYuan;
    return Round(price * ticksPerYuan + Round(price * ticksPerYuan * fraction)) / ticksPerYuan;
}

std::vector<const stock_code_record*> RelatedAShares(const stock_code_record* warrant)
{
    std::vector<const stock_code_record*> shares;
    for (const stock_relation_record& relation : g_stockInfo.GetRelations(warrant)) {
        const stock_code_record* record = g_stockTable->FindRecord(relation.code.Text(), relation.market);
        const SecurityKind kind = GetSecurityKind(record);
        if (kind == SecurityKind::SzAShare || kind == SecurityKind::ShAShare)
            shares.push_back(record);
    }
    return shares;
}

// A warrant may move by a quarter more than its share's limit is worth to it.
double WarrantLimit(const stock_code_record* warrant, PriceLimit limit)
{
    constexpr double kLeeway = 1.25;
    const double warrantClose = g_stockTable->GetPrevClose(warrant);
    double result = 0;
    for (const stock_code_record* share : RelatedAShares(warrant)) {
        const float shareClose = g_stockTable->GetPrevClose(share);
        if (warrantClose < kMinPrice || shareClose < kMinPrice)
            continue;
        const bool shenzhen = share->market == MARKET_SZ;
        const double shareLimit = shenzhen ? PercentLimit(shareClose, kUsualLimit, kThousandths, limit)
                                           : CalcPriceLimit(share, shareClose, limit);
        const double move = (shareLimit - shareClose) * warrant->ExerciseRatio() * kLeeway;
        result = Round((warrantClose + move) * kThousandths) / kThousandths;
        if (result < kMinPrice)
            result = shenzhen ? 1 / kThousandths : 0;
    }
    return result;
}

} // namespace

float CalcPriceLimit(const stock_code_record* record, float referencePrice, PriceLimit limit)
{
    if (!record)
        return 0;
    const double ticksPerYuan = GetPriceDecimals(record) == 3 ? kThousandths : 100;
    const auto limitOf = [&](double fraction) {
        return float(PercentLimit(referencePrice, fraction, ticksPerYuan, limit));
    };
    const QString name = record->Name();
    const SecurityKind kind = GetSecurityKind(record);

    // ST is under special treatment, S has not had its share reform, and N is on its first day.
    if (name.contains("ST") || name.startsWith(u'S'))
        return limitOf(kNarrowLimit);
    if (name.startsWith(u'N') || IsBondOrRepo(kind))
        return 0;
    if (IsWarrant(kind))
        return float(WarrantLimit(record, limit));
    return limitOf(kind == SecurityKind::SzThirdBoard ? kNarrowLimit : kUsualLimit);
}

WarrantDirection GetWarrantDirection(const stock_code_record* warrant)
{
    const QByteArrayView name = warrant ? warrant->name.View() : QByteArrayView();
    if (name.size() <= 2)
        return WarrantDirection::Unknown;
    return name[name.size() - 2] == 'P' ? WarrantDirection::Put : WarrantDirection::Call;
}

const stock_code_record* FindWarrantUnderlying(const stock_code_record* warrant)
{
    if (!IsWarrant(GetSecurityKind(warrant)))
        return nullptr;
    const auto shares = RelatedAShares(warrant);
    return shares.empty() ? nullptr : shares.front();
}

WarrantMeasures CalcWarrantMeasures(const stock_code_record* warrant, const quote_snapshot& quote)
{
    const stock_code_record* share = FindWarrantUnderlying(warrant);
    const int direction = int(GetWarrantDirection(warrant));
    if (!share || direction == 0 || warrant->ExercisePrice() < kMinPrice)
        return {};

    const double sharePrice = g_stockTable->GetQuote(share).LastOrPrevClose();
    const double costPerShare = quote.LastOrPrevClose() / warrant->ExerciseRatio();
    const double gainPerShare = direction * (sharePrice - warrant->ExercisePrice());

    WarrantMeasures measures{.intrinsicValue = float(gainPerShare * warrant->ExerciseRatio())};
    if (quote.LastOrPrevClose() > kMinPrice) {
        measures.gearing = float(sharePrice / costPerShare);
        // How far the share must move for the warrant to pay for itself.
        if (sharePrice > kMinPrice)
            measures.premium = float((costPerShare - gainPerShare) / sharePrice * 100);
    }
    return measures;
}
