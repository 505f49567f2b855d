#include "terminal/quote_units/intraday/zst_unit.h"

#include "terminal/controls/tips/tool_tip.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_units/intraday/intraday_commands.h"
#include "terminal/units/charts/info_titles_window.h"
#include "terminal/units/unit_table.h"

using namespace std::chrono_literals;

namespace {

enum RequestKind {
    kOwnDay = 0,
    kLongShortSeries = 1,
    kForceSeries = 2,
    kOwnQuote = 3,
    kFirstOverlay = 10,
    kYesterday = 20, // and the days before it
};

constexpr int kLowerPaneCount = 3;

const stock_code_record* RecordOf(const OverlaySeries& overlay)
{
    return g_stockTable->FindRecord(overlay.security.code, overlay.security.market);
}

bool HaveSameSessions(const stock_code_record* a, const stock_code_record* b)
{
    return a && b && GetTradingSessions(a) == GetTradingSessions(b);
}

} // namespace

CZstUnit::CZstUnit(const new_unit_info& info)
    : CChartUnit(info, g_overlayMemory.intraday), m_tip(new CMyToolTipCtrl(this))
{
    m_chart.size = Style() < ZST_MULTI ? ChartSize::Big : Style() == ZST_MULTI ? ChartSize::Multi : ChartSize::Small;
    m_wantedLowerPane = IsBig() && Style() > 0 ? LowerPane(Style()) : LowerPane::None;
    m_tip->SetTitleMode(true);
    m_tip->SetMaxTipWidth(500);
    m_tip->SetDelay(TipDelay::Initial, 150ms);
    connect(INFO_Notices(), &InfoNotices::SendMineMessage, this, [this](int codeNumber) {
        if (IsBig() && Record() && !IsDsStock() && m_mines.OnMineTitles(*Record(), ShownDate(), codeNumber)) {
            FollowMines();
            Invalidate();
        }
    });
    BindCommands();
}

void CZstUnit::BindCommands()
{
    // Only the big chart has overlays and news marks.
    for (const int id : {CMD_ADD_OVERLAY, CMD_AUTO_OVERLAY_INDEX, CMD_AUTO_OVERLAY_UNDERLYING, CMD_INFO_MINES})
        if (!IsBig())
            Bind(id, {[] {}, [] { return false; }});
    if (m_chart.size == ChartSize::Small)
        return;
    BindRange(CMD_FIRST_MULTI_DAY, kMaxPreviousDays + 1, std::bind_front(&CZstUnit::ShowPreviousDays, this),
              [](int count) { return count == (g_intradayOptions.multiDay ? g_intradayOptions.previousDays : 0); });
    Bind(CMD_LIMIT_AXIS, {[this] {
                              g_intradayOptions.limitAxis = !g_intradayOptions.limitAxis;
                              Table().SendToAll(UM_RECALC_UNITS);
                          },
                          {},
                          [] { return g_intradayOptions.limitAxis; }});
    if (!IsBig())
        return;
    const auto hasStock = [this] { return Record() != nullptr; };
    Bind(CMD_INTRADAY_STATISTICS, {[this] { ShowStatistics(true); }, hasStock});
    Bind(CMD_RANGE_STATISTICS, {[this] { ShowStatistics(!m_lastDrag.IsRange()); }, hasStock});
    Bind(CMD_CYCLE_LOWER_PANE,
         {[this] { CycleLowerPane(1); }, [this] { return Record() && IsLive() && !IsDsStock(); }});
    Bind(CMD_HALF_DAY, {[this] { ToggleHalfDay(); }, [this] { return m_chart.days.size() == 1 && !IsDsStock(); },
                        [this] { return m_halfDay; }});
    Bind(CMD_DIARY, {[this] { ShowDiaryInfo(Record()->Name(), INFO_GetGGBWTitle(Record()->market, Record()->Code())); },
                     [this] { return Record() && !IsDsStock(); }});
}

MsgResult CZstUnit::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (Record() ? message : 0) {
    case UM_INFO_MINE: ShowMines(int(wParam)); return 1;
    case UM_MULTIDAY_CHANGED: Reload(); return 1;
    case UM_SET_CURSOR_MODE: return SetReplaying(wParam == 1);
    case UM_GET_CURSOR_MODE: return m_chart.replayEnd.has_value();
    case UM_MOVE_CURSOR: MoveReplay(CursorMove(wParam)); return 1;
    case UM_RECALC_UNITS: Rescale(); return 1;
    case UM_RANGE_STATISTICS: ShowStatistics(wParam != 0); return 1;
    case UM_DATA_PUSHED: TakeQuotes(); return 1;
    case UM_CYCLE_LOWER_PANE: CycleLowerPane(wParam == 0 ? 1 : -1); return 1;
    case UM_SYNC_CURSOR_MODE: SetCursorLinked(wParam == 1); return 1;
    case UM_MOUSE_LEAVE_UNIT:
        m_drag.reset();
        ShowCrosshair(std::nullopt);
        return 1;
    case UM_REQUEST_DATA:
        // Another wParam clears the chart and asks for nothing; offline the caches are read all the same.
        if (wParam == 0 || !g_isOnline)
            return CChartUnit::ProcessMsg(message, wParam, lParam);
        OnSubjectChanged();
        Invalidate();
        return 1;
    default: return CChartUnit::ProcessMsg(message, wParam, lParam);
    }
}

void CZstUnit::OnHostTimer(HostTimer timer)
{
    if (!Record() || !IsLive() || !m_arrived)
        return;
    if (timer == HostTimer::Every50Seconds)
        AskMineTitles();
    else if (g_isOnline && ElapsedMinutes(*Record()) > m_chart.Today().Count())
        TakeQuotes();
}

StockList CZstUnit::LiveStocks() const
{
    StockList stocks = CChartUnit::LiveStocks();
    for (const OverlaySeries& overlay : m_chart.overlays)
        stocks.push_back(g_stockTable->GetIndex(RecordOf(overlay)));
    if (IsBig() && IsWarrant(Kind()))
        stocks.push_back(g_stockTable->GetIndex(FindWarrantUnderlying(Record())));
    std::erase(stocks, kNoStock);
    return stocks;
}

bool CZstUnit::InAnalysisView() const
{
    return Table().HostKind() == UnitHostKind::Combination;
}

bool CZstUnit::IsSettled() const
{
    return m_arrived || !g_isOnline;
}

int CZstUnit::ShownDate() const
{
    return IsLive() ? g_today : HistoryDate();
}

void CZstUnit::OnSubjectChanged()
{
    m_chart = {.traits = Record() ? IntradayTraits::Of(*Record()) : IntradayTraits(),
               .size = m_chart.size,
               .dates = {ShownDate()}};
    m_mines = {};
    m_arrived = false;
    m_pointer.reset();
    m_rangeMark.reset();
    m_lastDrag = {};
    m_tip->UpdateTipText({});
    Rescale();
}

void CZstUnit::RequestData()
{
    OnSubjectChanged();
    if (!Record())
        return;
    // The title shows the quote, and an additional market's code list has no previous close.
    if (g_isOnline && IsLive() && (IsDsStock() || !IsBig() || !InAnalysisView())) {
        StampRequest(kOwnQuote);
        RequestLiveQuote(*Record());
    }
    const std::optional<DaySeries> cached =
        IsLive() || !g_isOnline ? ReadCachedDay(*Record(), HistoryDate()) : std::nullopt;
    m_arrived = cached.has_value();
    if (cached) {
        m_chart.Today() = *cached;
    } else if (g_isOnline) {
        StampRequest(kOwnDay);
        RequestDay(*Record(), HistoryDate());
    }
    if (IsLive()) {
        if (!cached)
            m_chart.Today().prevClose = Quote().prevClose;
        RequestLowerSeries();
        LoadOverlays();
        LoadPreviousDays();
        AskMineTitles();
        RefreshGgbwTitles();
    }
    Rescale();
}

void CZstUnit::Fetch(const stock_code_record& stock, int date, int kind, DaySeries& day)
{
    if (std::optional<DaySeries> cached = ReadCachedDay(stock, date)) {
        day = std::move(*cached);
    } else if (g_isOnline) {
        StampRequest(kind);
        RequestDay(stock, date);
    }
}

void CZstUnit::RequestLowerSeries()
{
    if (!g_isOnline || IsDsStock())
        return;
    if (m_chart.traits.isMarketIndex || (IsIndex() && m_wantedLowerPane == LowerPane::VolumeRatio)) {
        StampRequest(kLongShortSeries);
        g_quoteProtocol->RequestVolumeRatioSeries(Record());
    }
    if (m_wantedLowerPane == LowerPane::Forces) {
        StampRequest(kForceSeries);
        g_quoteProtocol->RequestBidAskForceSeries(Record());
    }
}

void CZstUnit::LoadOverlays()
{
    if (!IsBig())
        return;
    for (const SecurityId& security : BuildOverlayList(g_overlayMemory.intraday, *Record())) {
        OverlaySeries& overlay = m_chart.overlays.emplace_back(security);
        if (const stock_code_record* stock = RecordOf(overlay); stock != Record() && HaveSameSessions(stock, Record()))
            Fetch(*stock, 0, kFirstOverlay + GetOverlayCount() - 1, overlay.day);
    }
}

void CZstUnit::LoadPreviousDays()
{
    if (!g_intradayOptions.multiDay || m_chart.size == ChartSize::Small || IsDsStock())
        return;
    m_halfDay = false;
    const std::vector<kline_bar> bars = ReadKnownDayBars(*Record());
    for (int back = 0; back < g_intradayOptions.previousDays; ++back) {
        m_chart.dates.insert(m_chart.dates.begin(), FindPrevTradingDate(bars, m_chart.dates.front()));
        m_chart.days.emplace(m_chart.days.begin());
        Fetch(*Record(), m_chart.dates.front(), kYesterday + back, m_chart.days.front());
    }
}

void CZstUnit::AskMineTitles()
{
    if (IsBig() && !IsDsStock()) {
        if (m_mines.AskMineTitles(*Record(), ShownDate()))
            FollowMines();
        Invalidate();
    }
}

void CZstUnit::RefreshGgbwTitles() const
{
    if (IsBig() && !IsDsStock())
        FollowDiaryInfo(*Record());
}

void CZstUnit::OnAnswer(int kind)
{
    if (!Record())
        return;
    DaySeries& today = m_chart.Today();
    const int overlay = kind - kFirstOverlay;
    const int day = m_chart.LastDay() - 1 - (kind - kYesterday);
    if (kind == kOwnDay) {
        today = ReadDay(*Record(), HistoryDate());
        m_arrived = true;
    } else if (kind == kOwnQuote) {
        ReadLiveQuote(*Record());
        TakeQuotes();
    } else if (kind == kLongShortSeries && IsIndex()) {
        m_chart.ratios = g_quoteProtocol->ReadVolumeRatioSeries(Record(), today.Count());
    } else if (kind == kForceSeries) {
        g_quoteProtocol->ReadBidAskForceSeries(today.points);
    } else if (overlay >= 0 && overlay < GetOverlayCount()) {
        if (const stock_code_record* stock = RecordOf(m_chart.overlays[overlay]))
            m_chart.overlays[overlay].day = ReadDay(*stock, 0);
    } else if (kind >= kYesterday && day >= 0) {
        m_chart.days[day] = ReadDay(*Record(), m_chart.dates[day]);
    }
    Rescale();
}

void CZstUnit::OnStockPushed(StockIndex stock)
{
    if (stock == Stock())
        TakeQuotes();
    for (OverlaySeries& overlay : m_chart.overlays) {
        if (const stock_code_record* record = RecordOf(overlay);
            overlay.day.Count() > 0 && g_stockTable->GetIndex(record) == stock)
            FollowQuote(*record, overlay.day);
    }
    Rescale();
}

void CZstUnit::TakeQuotes()
{
    if (!IsLive() || !m_arrived)
        return;
    FollowQuote(*Record(), m_chart.Today());
    if (IsIndex() && m_chart.Today().Count() > 0) {
        m_chart.ratios.resize(m_chart.Today().Count());
        m_chart.ratios.back() = Quote().lead;
    }
    Rescale();
}

void CZstUnit::CycleLowerPane(int step)
{
    if (!IsBig() || !IsLive() || !IsSettled())
        return;
    m_wantedLowerPane = LowerPane((int(m_wantedLowerPane) + step + kLowerPaneCount) % kLowerPaneCount);
    RequestLowerSeries();
    Rescale();
}

void CZstUnit::ShowPreviousDays(int count)
{
    if (!IsSettled())
        return;
    g_intradayOptions.multiDay = count > 0;
    if (count > 0)
        g_intradayOptions.previousDays = count;
    Table().SendToAll(UM_MULTIDAY_CHANGED);
}

void CZstUnit::ToggleHalfDay()
{
    if (m_chart.days.size() > 1 || IsDsStock())
        return;
    m_halfDay = !m_halfDay;
    m_pointer.reset();
    m_rangeMark.reset();
    Rescale();
}

bool CZstUnit::SetReplaying(bool replaying)
{
    if (replaying && m_chart.Today().Count() == 0)
        return false;
    m_chart.replayEnd = replaying ? std::optional(ChartSpot()) : std::nullopt;
    if (replaying) {
        m_following = m_linked;
        m_pointer.reset();
    }
    Rescale();
    return true;
}

void CZstUnit::MoveReplay(CursorMove move)
{
    if (!m_chart.replayEnd && !SetReplaying(true))
        return;
    const int perDay = m_chart.axis.PointsPerDay();
    const ChartSpot before = *m_chart.replayEnd;
    const int last = m_chart.LastDay() * perDay + m_chart.Today().Count() - 1;
    int position = before.day * perDay + before.point;
    switch (move) {
    case CursorMove::First: position = 0; break;
    case CursorMove::BackTen: position -= 10; break;
    case CursorMove::ForwardTen: position += 10; break;
    case CursorMove::Last: position = last; break;
    case CursorMove::Next: ++position; break;
    }
    position = std::max(std::min(position, last), 0);
    const ChartSpot spot{std::min(position / perDay, m_chart.LastDay()), position % perDay};
    m_chart.replayEnd = spot;
    Rescale();

    if (m_chart.days.size() > 1 && (spot.day != before.day || before.point == 0))
        SendToHost(UM_CURSOR_DAY, m_chart.dates[spot.day]);
    Relay(UnitRelay::SyncPosition, GetBarEndMinute(spot.point, 1, Sessions()));
}

void CZstUnit::SetCursorLinked(bool linked)
{
    m_following = m_linked = linked && IsBig();
    m_pointer.reset();
    update();
}

void CZstUnit::AddOverlay()
{
    const QPointer<CZstUnit> alive(this);
    const stock_code_record* chosen = ChooseOverlayStock();
    if (!alive || !chosen)
        return;
    std::vector<SecurityId>& remembered = g_overlayMemory.intraday.remembered;
    if (!HaveSameSessions(chosen, Record())) {
        ShowMessageBox("选择的品种与当前品种的开收市时间不一致,不能叠加!", PromptIcon::Error);
    } else if (std::ranges::find(remembered, chosen->Id()) == remembered.end()) {
        remembered.push_back(chosen->Id());
        Reload();
    }
}

void CZstUnit::ShowMines(int title) const
{
    if (!IsDsStock())
        ShowMineInfo(Record()->Name(), m_mines.Titles(), title);
}

void CZstUnit::FollowMines() const
{
    FollowMineInfo(Record()->Name(), m_mines.Titles());
}
