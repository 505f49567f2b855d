#include "terminal/kline/fxt_unit.h"

#include "platform/files.h"
#include "platform/profile.h"
#include "terminal/controls/lists/drag_list.h"
#include "terminal/controls/tips/tool_tip.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/chart/indicator_tabs.h"
#include "terminal/kline/chart/kline_feed.h"
#include "terminal/kline/chart/overlays.h"
#include "terminal/kline/chart/text_export.h"
#include "terminal/kline/commands.h"
#include "terminal/kline/dialogs/bar_data_window.h"
#include "terminal/kline/dialogs/fixed_adjust_dialog.h"
#include "terminal/kline/paint/chart_painter.h"
#include "terminal/kline/paint/pane_titles.h"
#include "terminal/kline/series/periods.h"
#include "terminal/units/charts/info_titles_window.h"
#include "terminal/units/unit_table.h"
#include "terminal/workspace/command_ids.h"

#include <QColorDialog>
#include <QHideEvent>

namespace {

constexpr char kPeriodKey[] = "FXPeriod";
constexpr int kFewestRememberedBars = 45;
constexpr int kFewestLockedBars = 5;

// How many bars the last chart showed. The next one starts with as many.
int g_lastShownCount = 130;

// By its slots, so that a security with a short history leaves the zoom as it is.
int RememberedZoom(const BarWindow& window)
{
    return std::max(window.WantedSlots() - BarWindow::kSpareSlots, kFewestRememberedBars);
}

} // namespace

CFxtUnit::CFxtUnit(const new_unit_info& info)
    : CChartUnit(info, g_overlayMemory.kline), m_chart(info.style == FXT_MULTI),
      m_loader(m_chart.series, [this](int kind) { StampRequest(kind); }), m_mouse(m_chart),
      m_indicators(m_chart, this, [this] { Refresh(); }), m_defaultShown(g_lastShownCount),
      m_tip(new CMyToolTipCtrl(this)), m_dataWindow(new CPeriodSelectDlg(this)), m_tabBar(new IndicatorTabs(this))
{
    m_tip->SetMaxTipWidth(500);
    m_tip->SetDelay(TipDelay::Initial, std::chrono::milliseconds(150));
    m_tip->SetTitleMode(true);

    m_tabBar->setObjectName("indicatorTabs");
    m_tabBar->setCursor(Qt::ArrowCursor);
    m_tabBar->hide();
    connect(m_tabBar, &CTabBar::Activated, this, [this](int command) {
        g_commands.Run(command == IndicatorTabs::kChooseIndicator
                           ? CMD_CHOOSE_INDICATOR
                           : CMD_FIRST_OFTEN_USED + command - IndicatorTabs::kFirstOftenUsed,
                       this);
    });
    connect(INFO_Notices(), &InfoNotices::SendMineMessage, this, &CFxtUnit::OnMineTitles);
    BindChartCommands();
    BindIndicatorCommands();
    if (!IsSmall())
        BindDrawingTools();
}

CFxtUnit::~CFxtUnit()
{
    // One that was removed has left its state behind already, and must not overwrite that of its successor.
    if (!isHidden())
        LeaveStateBehind();
}

void CFxtUnit::hideEvent(QHideEvent* event)
{
    CUnit::hideEvent(event);
    m_dataWindow->hide();
    if (isHidden())
        LeaveStateBehind();
}

void CFxtUnit::LeaveStateBehind()
{
    m_dataWindow->hide();
    RememberOverlays(m_chart);
    if (HasBars())
        g_lastShownCount = RememberedZoom(m_chart.window);
}

void CFxtUnit::BindChartCommands()
{
    // The small charts of a page keep one period.
    const auto setPeriod = [this](int i) {
        IsSmall() ? Table().SendToAll(UM_KLINE_SET_PERIOD, MsgParam(kPeriodCycle[i])) : SetPeriod(kPeriodCycle[i]);
    };
    BindRange(CMD_FIRST_PERIOD, kPeriodCount, setPeriod,
              [this](int i) { return m_chart.series.Period() == kPeriodCycle[i]; });
    BindRange(
        CMD_FIRST_AXIS, kAxisKindCount, [this](int i) { SetAxis(AxisKind(i)); },
        [this](int i) { return m_chart.axisKind == AxisKind(i); });
    BindRange(
        CMD_FIRST_CHART_MODE, int(ChartMode::PointAndFigure) + 1, [this](int i) { SetChartMode(ChartMode(i)); },
        [this](int i) { return m_chart.series.Mode() == ChartMode(i); });
    BindRange(
        CMD_FIRST_ADJUSTMENT, std::size(kAdjustments), [this](int i) { ChooseAdjustment(kAdjustments[i].tqType); },
        [](int i) { return g_settings.tqType == kAdjustments[i].tqType; });
    BindRange(
        CMD_FIRST_CHART_STYLE, std::size(kChartStyles),
        [this](int i) {
            g_settings.mainZb = int(kChartStyles[i].type);
            g_settings.realUpK = kChartStyles[i].solidUpCandles.value_or(g_settings.realUpK);
            SendToHost(UM_REPAINT_UNITS);
        },
        [](int i) {
            const bool solid = g_settings.realUpK;
            return g_settings.mainZb == int(kChartStyles[i].type) &&
                   kChartStyles[i].solidUpCandles.value_or(solid) == solid;
        });
    if (IsSmall())
        return;

    BindRange(
        CMD_FIRST_PANE_COUNT, kMostCommandPanes, [this](int i) { SetPaneCount(i + 1); },
        [this](int i) { return m_chart.panes.Count() == i + 1; });
    const auto togglePanning = [this] {
        m_mouse.SetPanMode(!m_mouse.IsPanMode());
        Show(ChartChange::Scales);
    };
    Bind(CMD_PAN_MODE, {togglePanning, {}, [this] { return m_mouse.IsPanMode(); }});
    Bind(CMD_RANGE_STATISTICS, {[this] { ShowRangeStatistics(); }});
    Bind(CMD_HISTORY_DAY, {[this] { RecallHistoryDay(true); }, [this] { return HasHistoryDays(); }});
    Bind(CMD_DIARY, {[this] { ShowEvent(EventKind::Diary, 0); }});
    Bind(CMD_LINE_COLOUR, {[this] { ChooseLineColour(); }});
}

void CFxtUnit::BindIndicatorCommands()
{
    IndicatorActions& actions = m_indicators;
    BindRange(CMD_FIRST_MENU_INDICATOR, std::size(kMenuIndicators),
              [&actions](int i) { actions.ShowByName(actions.HoverPane(), kMenuIndicators[i]); });
    BindRange(CMD_FIRST_OFTEN_USED, g_settings.oftenUseZb.size(),
              [this](int i) { m_indicators.ShowByName(m_chart.panes.Selected(), g_settings.oftenUseZb[i]); });
    for (const int id : {CMD_CHOOSE_INDICATOR, CMD_CHOOSE_MENU_INDICATOR})
        Bind(id, {[&actions] { actions.ChooseIndicator(); }});
    Bind(CMD_MAIN_INDICATOR, {[&actions] { actions.ChooseMainIndication(ItemKind::Indicator); }});
    Bind(CMD_TRADING_SYSTEM, {[&actions] { actions.ChooseMainIndication(ItemKind::TradingSystem); }});
    Bind(CMD_COLOR_KLINE, {[&actions] { actions.ChooseMainIndication(ItemKind::ColorKLine); }});
    Bind(CMD_DELETE_INDICATION,
         {[&actions] { actions.DeleteIndications(); }, [&actions] { return actions.HasIndication(); }});

    const auto hasFormula = [&actions] { return actions.HasFormula(); };
    Bind(CMD_ADJUST_PARAMS, {[&actions] { actions.AdjustParams(); }, hasFormula});
    Bind(CMD_INDICATOR_NOTE, {[&actions] { actions.ShowNote(); }, hasFormula});
    Bind(CMD_EDIT_FORMULA, {[&actions] { actions.EditFormula(); }, hasFormula});
    Bind(CMD_DELETE_INDICATOR, {[&actions] { actions.Delete(); }, hasFormula});
    Bind(CMD_DELETE_OVERLAY,
         {[&actions] { actions.Delete(); },
          [this] { return m_chart.selection && m_chart.selection->item && m_chart.selection->item->IsOverlay(); }});
}

void CFxtUnit::BindDrawingTools()
{
    const auto toolAt = [](int i) { return DrawTool(DT_SELECT + i); };
    BindRange(
        DT_SELECT, DT_GOLDEN_TARGET - DT_SELECT + 1, [=, this](int i) { DrawToolCommand(toolAt(i)); },
        [=, this](int i) { return toolAt(i) == std::max(m_lines.GetDrawTool(), DT_SELECT); });
    Bind(DT_DELETE, {[this] { DrawToolCommand(DT_DELETE); }});
}

void CFxtUnit::DrawToolCommand(DrawTool command)
{
    m_lines.DrawToolCommand(command);
    UpdateCursor(mapFromGlobal(QCursor::pos()));
    Invalidate();
}

MsgResult CFxtUnit::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    const int selected = m_chart.panes.Selected();
    switch (message) {
    case UM_KLINE_SET_PERIOD: SetPeriod(PeriodOfCode(wParam)); break;
    case UM_KLINE_SET_ADJUST: SetAdjustMode(int(wParam)); break;
    case UM_KLINE_TAB_INDEX: return m_indicators.Show(selected, {ItemKind::Indicator, int(wParam)});
    case UM_KLINE_TAB_SPECIAL: return m_indicators.Show(selected, {ItemKind::SpecialLine, int(wParam)});
    case UM_KLINE_SET_INDICATION: return SetIndication(wParam, lParam);
    case UM_STOCK_DROPPED: OnDropped(wParam, lParam); break;
    case UM_KLINE_REAPPLY_INDEX:
    case UM_INDEX_PARAM_CHANGED:
    case UM_FORMULAS_CHANGED:
        m_chart.panes.Outdate();
        Refresh();
        break;
    case UM_INFO_MINE: ShowEvent(EventKind::Mine, int(wParam)); break;
    case UM_HISTORY_RECALL: RecallHistoryDay(wParam == 1); break;
    case UM_KLINE_STEP_DAY: return StepDay(wParam == 1 ? 1 : -1);
    case UM_MOUSE_LEAVE_UNIT:
        m_chart.pointer.reset();
        m_indicators.SetHoverPane({});
        LeaveCursor();
        break;
    case UM_LEAVE_CURSOR: wParam == 1 ? m_dataWindow->hide() : void(LeaveCursor()); break;
    default: return CChartUnit::ProcessMsg(message, wParam, lParam);
    }
    return 1;
}

void CFxtUnit::LoadOptions(const Profile& profile, const QString& section)
{
    ResetSeries(PeriodOfCode(profile.Int(section, kPeriodKey, int(KLINE_PERIOD::Day))));
}

void CFxtUnit::SaveOptions(Profile& profile, const QString& section) const
{
    profile.SetInt(section, kPeriodKey, int(m_chart.series.Period()));
}

void CFxtUnit::StartTextExport(const QString& path, std::function<void()> written)
{
    SaveFile(path, FormatChartText(m_chart)) ? written() : ReportExportFailure();
}

// Painting

void CFxtUnit::Layout()
{
    const bool withTabs = g_settings.fxtShowTab && !IsSmall();
    const int tabHeight = withTabs ? m_tabBar->sizeHint().height() : 0;
    m_tabBar->setVisible(withTabs);
    m_tabBar->setGeometry(0, height() - tabHeight, width(), tabHeight);
    m_tabBar->FillTabs();

    m_chart.frame.size = {width(), height() - tabHeight};
    m_chart.frame.secondRow = !g_settings.fxtShowInfoDlg;
    m_chart.frame.FitFont(g_drawKit.GetFont(KitFont::Chart));
    m_chart.dragBox.reset();
    Refresh();
}

void CFxtUnit::Draw(Canvas& canvas)
{
    if (Record()) {
        PaintChart(canvas, m_chart);
        m_lines.PaintDrawnLines(canvas);
        if (IsSmall())
            DrawSmallHeader(canvas, m_chart, IsSelected());
        else
            DrawSideColumnButton(canvas, m_chart.frame.Panes().width());
    }
    if (IsSmall())
        canvas.DrawRectEx(rect(), g_drawKit.GetPen(KitPen::Axis));
}

void CFxtUnit::DrawOverlay(Canvas& canvas)
{
    PaintCursorLayer(canvas, m_chart);
}

void CFxtUnit::Refresh()
{
    m_chart.Refresh();
    Show(ChartChange::Scales);
}

void CFxtUnit::Show(ChartChange change)
{
    if (change == ChartChange::None)
        return;
    const QRegion covered = std::exchange(m_cursorRegion, CursorLayerRegion(m_chart));
    if (change == ChartChange::Cursor) {
        update(covered + m_cursorRegion);
    } else {
        m_tabBar->Follow(m_chart.panes[m_chart.panes.Selected()]);
        Invalidate();
    }
    RefreshDataWindow();
    if (!IsSmall() && HasBars()) {
        PublishFeed(m_chart, y());
        Relay(change == ChartChange::Scales ? UnitRelay::ScalesChanged : UnitRelay::CrosshairMoved);
    }
}

void CFxtUnit::ShowWithDataWindow(ChartChange change)
{
    if (g_settings.fxtShowInfoDlg && m_chart.crosshair.IsOn())
        m_dataWindow->Open(QRect(mapToGlobal(QPoint()), size()));
    Show(change);
}

void CFxtUnit::RefreshDataWindow()
{
    if (!g_settings.fxtShowInfoDlg || !m_chart.crosshair.IsOn())
        m_dataWindow->hide();
    if (m_dataWindow->isHidden())
        return;
    const std::optional<QPoint> point = m_chart.crosshair.point;
    const std::optional<int> pane = point ? m_chart.PaneAt(*point) : std::nullopt;
    m_dataWindow->ShowBar(FillBarInfo(m_chart.series, m_chart.DescribedBar()),
                          pane ? FormatCursorValue(m_chart.PaneMap(*pane).YToValue(point->y())) : QString());
    if (point)
        m_dataWindow->Avoid(mapToGlobal(*point), QRect(mapToGlobal(QPoint()), size()));
}

// Loading

void CFxtUnit::OnSubjectChanged()
{
    if (HasBars())
        m_defaultShown = RememberedZoom(m_chart.window);
    ResetSeries(m_chart.series.Period());
}

void CFxtUnit::RequestData()
{
    OnSubjectChanged();
    Load();
}

void CFxtUnit::SetPeriod(KLINE_PERIOD period)
{
    // A second request would cross the answer to the first; the period follows once it has come.
    if (m_loader.IsWaiting()) {
        m_pendingPeriod = period;
        return;
    }
    m_pendingPeriod.reset();
    ResetSeries(period);
    Load();
}

void CFxtUnit::ResetSeries(KLINE_PERIOD period)
{
    m_loader.StopWaiting();
    m_chart.series.Reset(Record() ? Record()->Id() : SecurityId(), period);
    m_chart.selection.reset();
    m_lines.Reset();
    m_chart.TakeNewBars();
    m_tip->UpdateTipText({});
    Show(ChartChange::Scales);
}

void CFxtUnit::Load()
{
    Relay(UnitRelay::NoBars);
    if (!Record())
        return;
    ApplyRememberedOverlays(m_chart, false);
    if (!std::exchange(m_firstLoadDone, true))
        m_indicators.RestoreIndications();
    if (!IsSmall()) {
        if (m_titles.AskMineTitles(*Record()))
            FollowMines();
        m_titles.CopyTo(m_chart.events);
    }
    m_chart.Refresh();
    OnLoaded(m_loader.Start());
}

// The period that waited for the page follows now.
void CFxtUnit::OnAnswerFailed(int kind)
{
    m_loader.OnAnswerFailed(kind);
    if (m_pendingPeriod && !m_loader.IsWaiting())
        SetPeriod(*std::exchange(m_pendingPeriod, std::nullopt));
}

void CFxtUnit::OnLoaded(BarLoader::Result result)
{
    if (result == BarLoader::Result::Page && m_pendingPeriod && !m_loader.IsWaiting())
        return SetPeriod(*std::exchange(m_pendingPeriod, std::nullopt));
    if (result == BarLoader::Result::Quote)
        UpdateLastBar();
    if (result != BarLoader::Result::Page)
        return;

    BarWindow& window = m_chart.window;
    const int heldBefore = window.Held();
    const int added = m_chart.series.Count() - heldBefore;
    const int shown =
        std::min(g_settings.initKNum >= kFewestLockedBars ? g_settings.initKNum : m_defaultShown, g_barPageSize);
    window.SetHeld(m_chart.series.Count());
    // Older bars were asked for by zooming out, so all are shown.
    if (heldBefore == 0 || added > 0)
        window.SetWantedSlots((heldBefore == 0 ? shown : window.Held()) + BarWindow::kSpareSlots);
    window.ScrollToNewest();
    m_chart.crosshair.bar = m_chart.crosshair.IsOn() ? m_chart.crosshair.bar + added : window.Last();
    m_chart.TakeNewBars();
    Show(ChartChange::Scales);
}

void CFxtUnit::UpdateLastBar()
{
    const int heldBefore = m_chart.series.Count();
    if (!m_chart.series.UpdateLastBar(Quote()))
        return IsSmall() ? Invalidate() : void();
    if (m_chart.series.Count() != heldBefore)
        m_chart.events.MarkBars(m_chart.series);
    m_chart.Refresh();
    Show(m_chart.series.Count() != heldBefore ? ChartChange::Scales : ChartChange::Scroll);
}

void CFxtUnit::OnMineTitles(int codeNumber)
{
    if (IsSmall() || !Record())
        return;
    const InfoTitles::Answer answer = m_titles.OnMineTitles(*Record(), codeNumber);
    if (answer == InfoTitles::Answer::Ignored)
        return;
    // Titles that are dropped leave no mark and no tip behind, and the news window keeps what it shows.
    if (answer == InfoTitles::Answer::Taken)
        FollowMines();
    m_titles.CopyTo(m_chart.events);
    m_chart.events.MarkBars(m_chart.series);
    Invalidate();
}

void CFxtUnit::FollowMines() const
{
    if (!IsDsStock())
        FollowMineInfo(Record()->Name(), m_titles.Mines());
}

// Commands

void CFxtUnit::SetAxis(AxisKind kind)
{
    m_chart.axisKind = kind;
    Refresh();
}

void CFxtUnit::SetChartMode(ChartMode mode)
{
    HideCrosshair(m_chart);
    m_chart.series.SetMode(mode);
    m_chart.TakeNewBars();
    m_chart.window.ScrollToNewest();
    Refresh();
}

void CFxtUnit::SetPaneCount(int count)
{
    m_chart.panes.SetPaneCount(count);
    g_settings.zbWinNum = count;
    Refresh();
}

void CFxtUnit::ChooseAdjustment(int tqType)
{
    if (tqType == g_settings.tqType)
        tqType = 0;
    if (tqType != kFixedDateAdjustment || CFixedAdjustDlg(window()).exec() == QDialog::Accepted)
        Table().SendToAll(UM_KLINE_SET_ADJUST, tqType);
}

void CFxtUnit::SetAdjustMode(int tqType)
{
    g_settings.tqType = tqType;
    HideCrosshair(m_chart);
    m_chart.series.Rebuild();
    m_chart.TakeNewBars();
    Show(ChartChange::Scales);
}

void CFxtUnit::ChooseLineColour()
{
    m_chart.selection.reset();
    const QColor color = QColorDialog::getColor(SchemeColor(ColorSlot::DrawingTool), window(), "画线颜色");
    if (color.isValid())
        g_activeColors[ColorSlot::DrawingTool] = ToColorRef(color);
    SendToHost(UM_REPAINT_UNITS);
}

MsgResult CFxtUnit::SetIndication(MsgParam kind, MsgParam index)
{
    if (kind != 0)
        return m_indicators.SetIndication({kind == 1 ? ItemKind::TradingSystem : ItemKind::ColorKLine, int(index)});
    m_indicators.DeleteIndications();
    return 1;
}

void CFxtUnit::OnDropped(MsgParam kind, MsgParam index)
{
    constexpr int kIndicator = 3;
    if (kind < kIndicator)
        SetIndication(kind, index);
    else if (const std::optional<int> pane = m_chart.PaneAt(g_dropPoint - pos()))
        m_indicators.Show(*pane, {kind == kIndicator ? ItemKind::Indicator : ItemKind::SpecialLine, int(index)});
}

void CFxtUnit::AddOverlay()
{
    if (m_chart.series.Mode() != ChartMode::Regular)
        return;
    if (const stock_code_record* record = ChooseOverlayStock()) {
        AddChosenOverlay(m_chart, *record);
        Refresh();
    }
}

void CFxtUnit::RemoveOverlays()
{
    m_chart.panes.RemoveOverlays();
    SetAxis(AxisKind::Ordinary);
}

void CFxtUnit::ApplyAutoOverlays()
{
    ApplyRememberedOverlays(m_chart, true);
    Refresh();
}
