#include "terminal/quote_units/panels/hq_unit.h"

#include "terminal/controls/pickers/stock_info_dialogs.h"
#include "terminal/controls/tips/mark_tips.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/quote_units/panels/panel_painters.h"
#include "terminal/units/unit_table.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/menus.h"
#include "terminal/workspace/navigation.h"

#include <QMouseEvent>

namespace {

constexpr QRect kRatingsIcon(2, 5, 16, 16);
// Where the figures start, below the title and the big header.
constexpr int kFiguresTop = 28;
constexpr int kBigFiguresTop = 55;
constexpr int kBigIndexFiguresTop = 65;
// A Hong Kong share's book: the asks' half above the bids'. A click on a half shows the brokers of that side.
constexpr int kBookTop = 36;
constexpr int kBookHalf = 90;
// In a custom layout, a click this near the panel's bottom shows the share's capital changes.
constexpr int kCapitalChangesArea = 50;

const stock_code_record* FindRelated(const stock_relation_record& relation)
{
    const QString code = relation.code.Text();
    if (code.size() != 4)
        return g_stockTable->FindRecord(code, relation.market);
    for (const SecurityId& id : {SecurityId{31, code}, SecurityId{32, code}, SecurityId{31, "HK" + code}})
        if (const stock_code_record* record = g_stockTable->FindDsRecord(id.market, id.code))
            return record;
    return nullptr;
}

} // namespace

MsgResult CHqUnit::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_SET_CURSOR_MODE:
    case UM_SYNC_CURSOR_MODE:
        if (std::exchange(m_synced, wParam == 1) && !m_synced)
            Reload();
        return 1;
    case UM_GET_CURSOR_MODE: return m_synced;
    case UM_SYNC_POSITION:
        m_synced = true;
        m_syncMinute = int(wParam);
        OnQuote();
        return 1;
    case UM_NEXT_RELATED_STOCK: ShowNextRelatedStock(); return 1;
    default: return CUnit::ProcessMsg(message, wParam, lParam);
    }
}

StockList CHqUnit::LiveStocks() const
{
    StockList stocks = IsIndex() && !IsDsStock() ? MarketIndexes(GetIndexScope(*Record())) : StockList();
    if (Record() && std::ranges::find(stocks, Stock()) == stocks.end())
        stocks.push_back(Stock());
    return stocks;
}

QSize CHqUnit::sizeHint() const
{
    QImage nowhere(1, 1, QImage::Format_RGB32);
    Canvas canvas(&nowhere);
    PanelSheet sheet = MakeSheet(canvas);
    if (Record())
        DrawFigures(sheet);
    return {g_settings.fixedWidth, sheet.y + 1};
}

void CHqUnit::OnSubjectChanged()
{
    m_values = {};
    m_oldBook = {};
    m_hasRatings = Record() && !IsDsStock() && !g_stockInfo.GetRatings(Record()).empty();
    m_hasRelations = Record() && !g_stockInfo.GetRelations(Record()).empty();
    OnQuote();
}

void CHqUnit::OnQuote()
{
    Invalidate();
    if (!Record())
        return;
    quote_snapshot quote = Quote();
    if (m_synced) {
        const float prevClose = quote.prevClose;
        quote = {};
        quote.prevClose = prevClose;
    }
    const OrderBook before = m_values.book;
    m_values = ComputePanelValues(*Record(), quote);
    if (m_values.book != before)
        m_oldBook = before;
    if (IsIndex() && !IsDsStock())
        m_market = ComputeIndexValues(GetIndexScope(*Record()));
}

bool CHqUnit::IsBig() const
{
    return g_settings.bigHq && Type() == UnitType::HQ_UNIT && !IsDsStock();
}

PanelSheet CHqUnit::MakeSheet(Canvas& canvas) const
{
    PanelSheet sheet(canvas, std::max(width(), IsDsStock() ? 0 : g_settings.fixedWidth), PriceDecimals(),
                     m_values.quote.prevClose);
    sheet.edge = width() - 2;
    return sheet;
}

void CHqUnit::DrawPanel(Canvas& canvas)
{
    DrawTitle(canvas);
    PanelSheet sheet = MakeSheet(canvas);
    sheet.bottom = height();
    DrawFigures(sheet);
}

void CHqUnit::DrawTitle(Canvas& canvas)
{
    const stock_code_record& stock = *Record();
    const QColor color = SchemeColor(ColorSlot::Title);
    g_markTips.RemoveWindowRegions(this);
    if (m_synced && !IsDsStock()) {
        canvas.SelectFont(KitFont::Message);
        canvas.PrintText(2, 6, color, stock.Code() + ' ' + stock.Name() + " [" + FormatMinuteOfDay(m_syncMinute) + "]");
        return;
    }
    if (m_hasRatings)
        canvas.DrawArt(kRatingsIcon, ":/terminal/panels/ratings.svg");
    if (m_hasRelations)
        canvas.DrawArt(RelationsIcon(), ":/terminal/panels/relations.svg");

    const QColor nameColor = IsInOwnList(&stock) ? SchemeColor(ColorSlot::GridOther) : color;
    int x = RelationsIcon().right() + 3;
    canvas.SelectFont(IsBig() ? KitFont::Banner : KitFont::Title);
    // A panel narrower than its sheet cuts the title at its edge.
    const int edge = width() - 2;
    if (!IsBig())
        x += canvas.PrintText(x, 6, color, canvas.Font().Elided(stock.Code() + ' ', edge - x)).width();
    x += canvas.PrintTextNarrow(x, IsBig() ? 3 : 6, nameColor, canvas.Font().Elided(stock.Name(), edge - x)).width();
    x += DrawStockMark(canvas, &stock, {x, IsBig() ? 0 : 3}, this).width();
    canvas.SelectFont(KitFont::Message);
    if (IsBig())
        canvas.PrintText(x + 3, 7, SchemeColor(ColorSlot::ChartText), stock.Code());
}

void CHqUnit::DrawFigures(PanelSheet& sheet) const
{
    const stock_code_record& stock = *Record();
    if (IsBig())
        PaintBigHeader(sheet, stock, m_values);
    sheet.y = !IsBig() ? kFiguresTop : IsIndex() ? kBigIndexFiguresTop : kBigFiguresTop;
    sheet.Rule();
    if (IsDsStock())
        PaintDsPanel(sheet, stock);
    else if (IsIndex())
        PaintIndexPanel(sheet, GetIndexScope(stock), m_values, m_market, IsBig());
    else if (IsBig())
        PaintBigStockPanel(sheet, stock, m_values);
    else
        PaintStockPanel(sheet, stock, m_values, m_oldBook, Type() == UnitType::LOWHQ_UNIT);
}

QRect CHqUnit::RelationsIcon() const
{
    return kRatingsIcon.translated(IsDsStock() ? 0 : kRatingsIcon.width(), 0);
}

int CHqUnit::CommandAt(QPoint point) const
{
    const int y = point.y();
    if (HasBrokerSeats() && y >= kBookTop && y < kBookTop + 2 * kBookHalf)
        return y < kBookTop + kBookHalf ? CMD_SELLER_SEATS : CMD_BUYER_SEATS;
    const bool share = HasDeepBook() && !IsWarrant(Kind()) && !IsTreasuryBond(Kind());
    return share && Table().HostKind() == UnitHostKind::Combination && y > height() - kCapitalChangesArea
               ? CMD_CAPITAL_CHANGES
               : 0;
}

void CHqUnit::mouseMoveEvent(QMouseEvent* event)
{
    g_markTips.OnMouseMove(event->pos(), this);
    setCursor(g_commands.Find(CommandAt(event->pos())) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CHqUnit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !Record() || !Click(event->pos()))
        CUnit::mousePressEvent(event);
}

bool CHqUnit::Click(QPoint point)
{
    if (const int command = CommandAt(point))
        g_commands.Post(command);
    else if (m_hasRelations && RelationsIcon().contains(point))
        CRelatedInstrumentsDlg(Record(), window()).exec();
    else if (m_hasRatings && kRatingsIcon.contains(point))
        PostMsg(g_mainWindow, UM_SHOW_RATINGS, Stock());
    else
        return false;
    return true;
}

void CHqUnit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!Record())
        return event->ignore();
    ShowContextMenu(
        {CMD_STOCK_SECTORS,
         {"标记当前证券", {CMD_CLEAR_MARK, CMD_MARK_TEXT, MenuRange(CMD_CLEAR_MARK + 1, 6), CMD_MANAGE_MARKS}},
         CMD_ADD_TO_SECTOR,
         CMD_REMOVE_FROM_SECTOR},
        event->globalPos(), this);
}

void CHqUnit::ShowNextRelatedStock()
{
    std::vector<stock_relation_record> relations;
    if (Record())
        relations = g_stockInfo.GetRelations(Record());
    if (relations.size() <= 1) {
        ShowMessageBox("无关联品种或关联品种没有行情", PromptIcon::Information);
        return;
    }
    const auto own = std::ranges::find(relations, Record()->Code(), [](const auto& each) { return each.code.Text(); });
    if (own == relations.end())
        return;
    std::ranges::rotate(relations, own);
    for (const stock_relation_record& relation : std::span(relations).subspan(1))
        if (const stock_code_record* related = FindRelated(relation))
            return JumpToStock(g_stockTable->GetIndex(related));
}
