#include "terminal/quote_units/lists/day_report_unit.h"

#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

namespace {

constexpr ListColumn kShareColumns[] = {{"时间", 15},   {"开盘", 23},   {"最高", 31},    {"最低", 39},
                                        {"收盘", 47},   {"涨跌", 55},   {"涨幅(%)", 63}, {"振幅(%)", 71},
                                        {"成交量", 81}, {"成交额", 91}, {"换手(%)", 100}};
constexpr ListColumn kIndexColumns[] = {{"时间", 15},   {"开盘", 25},   {"最高", 35},    {"最低", 45},
                                        {"收盘", 55},   {"涨跌", 64},   {"涨幅(%)", 72}, {"振幅(%)", 80},
                                        {"成交量", 90}, {"成交额", 100}};

float PerUnit(float value, float unit)
{
    return unit > kMinPrice ? value / unit : value;
}

} // namespace

std::optional<double> BarTurnover(const stock_code_record& stock, const kline_bar& bar, float tradableShares)
{
    if (tradableShares <= 1)
        return std::nullopt;
    return double(bar.volume) * (IsWarrant(GetSecurityKind(&stock)) ? stock.volumeUnit : 1) / (tradableShares * 100.0);
}

void CKListUnit::LoadOffline()
{
    m_bars = ReadBarFile(Record(), KLINE_PERIOD::Day, g_barPageSize);
}

bool CKListUnit::RequestPage(int)
{
    const bar_request request{.count = g_barPageSize};
    StampRequest(kFirstPage);
    if (IsDsStock())
        return g_quoteProtocol->RequestExtBars(Record(), request);
    bar_request_result result = g_quoteProtocol->RequestBars(Record(), request);
    m_bars = std::move(result.bars);
    ShowUpTo(Count() - 1);
    return result.outcome == bar_request_result::Sent;
}

bool CKListUnit::ReadPage(bool)
{
    m_bars = IsDsStock() ? g_quoteProtocol->ReadExtBars(Record(), KLINE_PERIOD::Day, 0)
                         : g_quoteProtocol->ReadBars(Record(), KLINE_PERIOD::Day, 0);
    return !m_bars.empty();
}

std::span<const ListColumn> CKListUnit::Columns() const
{
    if (IsIndex())
        return kIndexColumns;
    return kShareColumns;
}

ListRow CKListUnit::Row(int index) const
{
    const stock_code_record& stock = *Record();
    const kline_bar& bar = m_bars[index];
    const float reference = index > 0 ? m_bars[index - 1].close : bar.open;
    const QColor text = SchemeColor(ColorSlot::ChartText);

    ListRow row{{FormatDateWithWeekday(bar.date), text}};
    for (const float price : {bar.open, bar.high, bar.low, bar.close})
        row.push_back({FormatNumber(price, PriceDecimals()), PriceColor(price, reference)});
    const auto addChange = [&](float change, int decimals) {
        row.push_back(reference > kMinPrice ? ListCell{FormatNumber(change, decimals), PriceColor(change, 0)}
                                            : ListCell());
    };
    addChange(bar.close - reference, PriceDecimals());
    addChange(PerUnit((bar.close - reference) * 100, reference), 2);
    addChange(PerUnit((bar.high - bar.low) * 100, reference), 2);
    row.push_back(
        {FormatAmountShort(PerUnit(float(bar.volume), stock.volumeUnit)), SchemeColor(ColorSlot::GridVolume)});
    // A futures bar has its open interest in the amount's place.
    const bool hasAmount = stock.category != MarketCategory::Futures;
    row.push_back({FormatAmountShort(hasAmount ? PerUnit(bar.amount, stock.amountFactor) : 0), text});
    if (const auto turnover = BarTurnover(stock, bar, stock.tradableShares); turnover && !IsIndex())
        row.push_back({Format("%6.2f", *turnover), text});
    return row;
}

void CKListUnit::DrawRow(Canvas& canvas, int index, const QRect& place) const
{
    CListUnit::DrawRow(canvas, index, place);
    canvas.DrawLine(place.left(), place.bottom(), place.right() + 1, place.bottom());
    for (int column = 1; column < std::ssize(Columns()); ++column) {
        const int x = CellRect(place, column).left() + 3;
        canvas.DrawLine(x, place.top(), x, place.bottom());
    }
}
