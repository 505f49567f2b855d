#include "terminal/quote_units/rankings/deep_ranking_units.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/quote_units/rankings/ranking_board.h"
#include "terminal/workspace/navigation.h"

#include <QMouseEvent>

namespace {

using Row = CDeepRankingUnit::Row;
using List = CDeepRankingUnit::List;

constexpr int kRowHeight = 17;
constexpr int kRankingOption = 1;

// clang-format off
constexpr std::pair<const char*, const char*> kIndustries[] = {
    {"A", "农,林,牧,渔业"}, {"B", "采掘业"}, {"C0", "食品,饮料"}, {"C1", "纺织,服装,皮毛"}, {"C2", "木材,家具"},
    {"C3", "造纸,印刷"}, {"C4", "石油,化学,塑胶"}, {"C5", "电子"}, {"C6", "金属,非金属"}, {"C7", "机械,设备,仪表"},
    {"C8", "医药,生物制品"}, {"C9", "其他类"}, {"D", "电力煤气及水供应"}, {"E", "建筑业"}, {"F", "交通运输,仓储业"},
    {"G", "信息技术业"}, {"H", "批发和零售贸易"}, {"I", "金融,保险业"}, {"J", "房地产业"}, {"K", "社会服务业"},
    {"L", "传播与文化产业"}, {"M", "综合类"},
};
// clang-format on

QString IndustryName(const QString& code)
{
    for (const auto& [known, name] : kIndustries)
        if (code.compare(known, Qt::CaseInsensitive) == 0)
            return name;
    return code;
}

PanelFigure Lots(float shares, const stock_code_record& stock)
{
    return {QString::number(shares / std::max(1.0F, float(stock.volumeUnit)), 'f', 0), SchemeColor(ColorSlot::Volume)};
}

// A row for each entry whose stock is known; figures(entry, stock) gives its two figures.
List ListOf(QStringList header, const auto& entries, const auto& figures)
{
    List list{std::move(header)};
    for (const auto& entry : entries)
        if (const stock_code_record* stock = g_stockTable->FindRecord(entry.code.Text(), MARKET_SH)) {
            const std::array<PanelFigure, 2> both = figures(entry, *stock);
            list.rows.push_back({stock, {}, both[0], both[1]});
        }
    return list;
}

} // namespace

void CDeepRankingUnit::OnHostTimer(HostTimer timer)
{
    if (timer == HostTimer::Every12Seconds)
        RequestData();
}

void CDeepRankingUnit::RequestData()
{
    if (!Record() || !g_isOnline)
        return;
    StampRequest(0);
    Ask();
}

void CDeepRankingUnit::OnAnswer(int)
{
    Read();
    Invalidate();
}

void CDeepRankingUnit::DrawPanel(Canvas& canvas)
{
    m_links.clear();
    if (!HasDeepBook())
        return;
    const std::array<List, 2> lists = Lists();
    if (m_onlyList)
        return DrawList(canvas, lists[*m_onlyList], 2, height());
    const int split = UpperHeight();
    DrawList(canvas, lists[0], 2, split);
    canvas.DrawLine(0, split, width(), split);
    DrawList(canvas, lists[1], split + 2, height() - split);
}

void CDeepRankingUnit::DrawList(Canvas& canvas, const List& list, int top, int room)
{
    if (room < 2 * kRowHeight)
        return;
    const int column = (width() - 6) / 3;
    PanelSheet sheet(canvas, width(), 0, 0);
    canvas.SelectFont(KitFont::Small);
    sheet.y = top;
    const auto finishRow = [&](const PanelFigure& middle, const PanelFigure& right) {
        sheet.Put(3 + column, column, middle);
        sheet.Put(3 + 2 * column, column, right);
        sheet.y += kRowHeight;
    };
    if (!list.header.isEmpty()) {
        sheet.Caption(3, list.header[0]);
        finishRow({list.header[1]}, {list.header[2]});
        canvas.DrawDottedLine(0, sheet.y - 1, width(), sheet.y - 1, SchemeColor(ColorSlot::Axis), 2);
        ++sheet.y;
    }
    for (int position = 0; position < int(list.rows.size()) && sheet.y + kRowHeight <= top + room; ++position) {
        const Row& row = list.rows[position];
        const QPoint at(3, sheet.y);
        const QSize name = row.stock ? DrawRankedName(canvas, at, *row.stock)
                                     : canvas.PrintText(at.x(), at.y(), SchemeColor(ColorSlot::ChartText), row.name);
        m_links.push_back({{at, name}, row.stock ? g_stockTable->GetIndex(row.stock) : kNoStock, position});
        finishRow(row.middle, row.right);
    }
}

const CDeepRankingUnit::Link* CDeepRankingUnit::LinkAt(QPoint point) const
{
    const auto link = std::ranges::find_if(m_links, [&](const Link& each) { return each.name.contains(point); });
    return link == m_links.end() ? nullptr : &*link;
}

void CDeepRankingUnit::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(LinkAt(event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CDeepRankingUnit::mousePressEvent(QMouseEvent* event)
{
    const Link* link = LinkAt(event->pos());
    if (!link || event->button() != Qt::LeftButton)
        return CPanelUnit::mousePressEvent(event);
    if (link->stock != kNoStock) {
        // Queued, as showing another stock may replace this unit.
        QMetaObject::invokeMethod(
            window(), [stock = link->stock] { JumpToStock(stock); }, Qt::QueuedConnection);
        return;
    }
    OnIndustryClicked(link->row);
    Invalidate();
}

void CDeepRankingUnit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (LinkAt(event->pos()))
        return;
    m_onlyList = m_onlyList ? std::nullopt : std::optional(event->pos().y() < UpperHeight() ? 0 : 1);
    Invalidate();
}

namespace {

// The titles of a side ranking's two lists, and of the columns that both share.
struct side_headers {
    const char* sell;
    const char* buy;
    const char* middle;
    const char* right;
};

// What one side ranking asks for and shows. `figures(entry, stock)` gives a row's two figures.
template <typename Entry>
struct side_ranking;

template <>
struct side_ranking<single_cancel_entry> {
    static constexpr auto request = &CQuoteProtocol::RequestSingleCancelRanking;
    static constexpr auto read = &CQuoteProtocol::ReadSingleCancelRanking;
    static constexpr side_headers headers{"委卖撤单", "委买撤单", "撤单量", "委托价"};
    static std::array<PanelFigure, 2> figures(const single_cancel_entry& entry, const stock_code_record& stock)
    {
        const PanelFigure price{FormatNumber(entry.price, GetPriceDecimals(&stock)),
                                PriceColor(entry.price, g_stockTable->GetPrevClose(&stock))};
        return {Lots(entry.volume, stock), price};
    }
};

template <>
struct side_ranking<total_cancel_entry> {
    static constexpr auto request = &CQuoteProtocol::RequestTotalCancelRanking;
    static constexpr auto read = &CQuoteProtocol::ReadTotalCancelRanking;
    static constexpr side_headers headers{"委卖撤单", "委买撤单", "", "撤单量"};
    static std::array<PanelFigure, 2> figures(const total_cancel_entry& entry, const stock_code_record& stock)
    {
        return {PanelFigure(), Lots(entry.volume, stock)};
    }
};

template <>
struct side_ranking<order_size_entry> {
    static constexpr auto request = &CQuoteProtocol::RequestOrderSizeRanking;
    static constexpr auto read = &CQuoteProtocol::ReadOrderSizeRanking;
    static constexpr side_headers headers{"委卖排名", "委买排名", "委托量", "成交量"};
    static std::array<PanelFigure, 2> figures(const order_size_entry& entry, const stock_code_record& stock)
    {
        return {Lots(entry.orderVolume, stock), Lots(entry.tradedVolume, stock)};
    }
};

} // namespace

template <typename Entry>
void CSideRankingUnit<Entry>::Ask()
{
    (g_quoteProtocol->*side_ranking<Entry>::request)(MARKET_SH, kRankingOption);
}

template <typename Entry>
void CSideRankingUnit<Entry>::Read()
{
    s_ranking = (g_quoteProtocol->*side_ranking<Entry>::read)().value_or(s_ranking);
}

template <typename Entry>
std::array<List, 2> CSideRankingUnit<Entry>::Lists() const
{
    constexpr side_headers headers = side_ranking<Entry>::headers;
    return {ListOf({headers.sell, headers.middle, headers.right}, s_ranking.sell, side_ranking<Entry>::figures),
            ListOf({headers.buy, headers.middle, headers.right}, s_ranking.buy, side_ranking<Entry>::figures)};
}

template class CSideRankingUnit<single_cancel_entry>;
template class CSideRankingUnit<total_cancel_entry>;
template class CSideRankingUnit<order_size_entry>;

void CHycjUnit::Ask()
{
    g_quoteProtocol->RequestIndustryTurnoverRanking(MARKET_SH);
}

void CHycjUnit::Read()
{
    s_ranking = g_quoteProtocol->ReadIndustryTurnoverRanking().value_or(s_ranking);
}

std::array<List, 2> CHycjUnit::Lists() const
{
    List industries{{"行业成交额排名", "", "成交额"}};
    for (const industry_entry& entry : s_ranking.industries) {
        const QString code = entry.code.Text();
        industries.rows.push_back(
            {.name = IndustryName(code), .right = FigureIf(!code.isEmpty(), {FormatAmount(entry.amount)})});
    }
    const auto figures = [](const industry_stock_entry& entry, const stock_code_record&) {
        return std::array{PanelFigure(), PanelFigure{FormatAmount(entry.amount)}};
    };
    return {industries, ListOf({}, s_ranking.leaders[m_industry], figures)};
}
