// The keys and the mouse of the K-line unit.
#include "terminal/kline/fxt_unit.h"

#include "terminal/controls/tips/tool_tip.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/commands.h"
#include "terminal/kline/dialogs/bar_data_window.h"
#include "terminal/kline/dialogs/interval_stat_dialog.h"
#include "terminal/kline/mouse/hit_test.h"
#include "terminal/kline/series/periods.h"
#include "terminal/quote_units/history/tick_detail_dialog.h"
#include "terminal/units/charts/info_titles_window.h"
#include "terminal/units/unit_table.h"
#include "terminal/workspace/command_ids.h"

#include <QKeyEvent>

void CFxtUnit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    m_tip->UpdateTipText({});
    const bool forSmallChart = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_F8;
    if (!m_chart.series.IsLoaded() || (IsSmall() && !forSmallChart) || modifiers & Qt::AltModifier)
        return event->ignore();
    event->setAccepted((HasBars() && OnCursorKey(key, modifiers)) || OnChartKey(key, modifiers));
}

bool CFxtUnit::OnCursorKey(int key, Qt::KeyboardModifiers modifiers)
{
    constexpr int kLongStep = 4;
    const bool control = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Escape:
        if (m_lines.GetDrawTool() == DT_NONE)
            return LeaveCursor();
        DrawToolCommand(DT_SELECT);
        return true;
    case Qt::Key_Space: MarkInterval(); return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int direction = key == Qt::Key_Left ? -1 : 1;
        ShowWithDataWindow(shift ? ScrollUnderCursor(m_chart, direction)
                                 : StepCursor(m_chart, direction * (control ? kLongStep : 1)));
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        shift ? Show(NudgeCursor(m_chart, key == Qt::Key_Up ? -1 : 1)) : Zoom(key == Qt::Key_Up);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (m_chart.crosshair.IsOn())
            JumpCursor(key == Qt::Key_Home, control);
        return m_chart.crosshair.IsOn();
    default: return false;
    }
}

bool CFxtUnit::OnChartKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers & Qt::ControlModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const std::optional<QPoint>& point = m_chart.crosshair.point;
        const bool byMouse = m_chart.crosshair.mode == Crosshair::Mode::Mouse && point;
        const std::optional<ChartSelection> hit = byMouse ? HitTestObjects(m_chart, *point) : m_chart.selection;
        control ? ShowEvent(EventKind::Mine, hit && hit->event == EventKind::Mine ? hit->record : 0)
                : RecallHistoryDay(false);
        return true;
    }
    // With Ctrl the other keys are the frame's.
    if (control)
        return false;
    switch (key) {
    case Qt::Key_F8:
    case Qt::Key_BracketRight: SetPeriod(NextPeriod(m_chart.series.Period(), 1)); break;
    case Qt::Key_BracketLeft: SetPeriod(NextPeriod(m_chart.series.Period(), -1)); break;
    case Qt::Key_End:
    case Qt::Key_Asterisk: m_indicators.StepOftenUsed(1); break;
    case Qt::Key_Home:
    case Qt::Key_Slash: m_indicators.StepOftenUsed(-1); break;
    case Qt::Key_Delete: m_lines.HasSelection() ? DrawToolCommand(DT_DELETE) : m_indicators.Delete(); break;
    case Qt::Key_Tab:
        if (const std::optional<ItemKey> main = FindItemByName(g_settings.firstChartZb))
            m_indicators.Show(m_chart.panes.Selected(), *main);
        break;
    default: return false;
    }
    return true;
}

// False when there was no crosshair to leave.
bool CFxtUnit::LeaveCursor()
{
    const bool wasOn = m_chart.crosshair.IsOn();
    const bool hadMarks = !std::exchange(m_chart.intervalMarks, {}).empty();
    HideCrosshair(m_chart);
    Show(hadMarks ? ChartChange::Picture : ChartChange::Cursor);
    return wasOn;
}

void CFxtUnit::Zoom(bool in)
{
    const BarWindow& window = m_chart.window;
    const bool showsAll = window.WantedSlots() >= window.Held() + BarWindow::kSpareSlots;
    if (!in && showsAll && g_isOnline && !m_chart.series.HasAllHistory())
        OnLoaded(m_loader.RequestOlderPage());
    else
        Show(ZoomAroundCursor(m_chart, in));
}

void CFxtUnit::JumpCursor(bool toOldest, bool scroll)
{
    const BarWindow& window = m_chart.window;
    ShowWithDataWindow(PlaceCursor(m_chart, toOldest ? (scroll ? 0 : window.First())
                                            : scroll ? window.Held()
                                                     : window.Last()));
}

void CFxtUnit::MarkInterval()
{
    if (!m_chart.crosshair.IsOn())
        return;
    std::vector<int>& marks = m_chart.intervalMarks;
    marks.push_back(m_chart.crosshair.bar);
    Invalidate();
    if (marks.size() == 2)
        RunIntervalDialog(marks[0], marks[1]);
}

void CFxtUnit::ShowRangeStatistics()
{
    const BarWindow& window = m_chart.window;
    const std::optional<QLine>& box = m_chart.dragBox;
    const int first = box ? window.ShownBarAtX(box->x1()) : window.First();
    const int last = box ? window.ShownBarAtX(box->x2()) : window.Last();
    if (HasBars() && first != last)
        RunIntervalDialog(first, last);
}

void CFxtUnit::RunIntervalDialog(int oneBar, int otherBar)
{
    CIntervalStatDlg(m_chart.series, {std::min(oneBar, otherBar), std::max(oneBar, otherBar)}, window()).exec();
    m_chart.intervalMarks.clear();
    m_chart.dragBox.reset();
    Invalidate();
}

void CFxtUnit::ShowEvent(EventKind kind, int record)
{
    if (!Record() || IsDsStock())
        return;
    if (kind == EventKind::Mine)
        ShowMineInfo(Record()->Name(), m_titles.Mines(), record);
    else if (kind == EventKind::Diary)
        ShowDiaryInfo(Record()->Name(), m_titles.Diary(), record);
}

bool CFxtUnit::HasHistoryDays() const
{
    return HasBars() && m_chart.series.Period() == KLINE_PERIOD::Day && !IsDsStock();
}

void CFxtUnit::RecallHistoryDay(bool underPointer)
{
    if (!m_chart.crosshair.IsOn() && !underPointer) {
        if (Table().HostKind() == UnitHostKind::Combination)
            g_commands.Post(CMD_SHOW_INTRADAY);
        return;
    }
    if (!HasHistoryDays())
        return;
    Show(PlaceCursor(m_chart, std::clamp(m_chart.crosshair.bar, 0, m_chart.series.Count() - 1)));
    const auto cursorDay = [this] {
        const auto& bars = m_chart.series.Bars();
        const int bar = m_chart.crosshair.bar;
        return HistoryDay{bars[bar], bar > 0 ? bars[bar - 1].close : 0};
    };
    const auto stepDay = [cursorDay, unit = QPointer(this)](int step) {
        return SendMsg(unit, UM_KLINE_STEP_DAY, step > 0) > 0 ? std::optional(cursorDay()) : std::nullopt;
    };
    if (const HistoryDay day = cursorDay(); day.bar.date >= 19900101 && day.bar.date <= 20500101)
        ShowHistoryDay(Record()->Id(), day, stepDay, window());
}

MsgResult CFxtUnit::StepDay(int step)
{
    if (m_chart.series.Period() != KLINE_PERIOD::Day || !HasBars())
        return -1;
    Show(StepCursor(m_chart, step));
    return m_chart.series.Bars()[m_chart.crosshair.bar].date;
}

void CFxtUnit::mousePressEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    if (IsSmall() || !Record() || (!left && event->button() != Qt::RightButton))
        return event->ignore();
    if (m_mouse.IsDragging() ||
        (left && (PressSideColumnButton(event->pos(), m_chart.frame.Panes().width()) || !HasBars())))
        return;
    if (!left || !PressDrawnLines(event->pos())) {
        m_lines.Reset();
        Show(m_mouse.Press(event->pos(), event->button()));
    }
    UpdateCursor(event->pos());
}

bool CFxtUnit::PressDrawnLines(QPoint point)
{
    const bool chartComesFirst = m_mouse.IsPanMode() || m_chart.HitTestBorder(point.y());
    if ((chartComesFirst && m_lines.GetDrawTool() == DT_NONE) || !m_lines.Press(point))
        return false;
    m_chart.selection.reset();
    m_chart.dragBox.reset();
    Show(ChartChange::Picture);
    return true;
}

void CFxtUnit::UpdateCursor(QPoint point)
{
    const Qt::CursorShape chartCursor = m_mouse.CursorAt(point);
    const bool chartIsIdle = chartCursor == Qt::ArrowCursor && !m_mouse.IsDragging();
    setCursor(chartIsIdle || m_lines.GetDrawTool() != DT_NONE ? m_lines.CursorAt(point).value_or(chartCursor)
                                                              : chartCursor);
}

void CFxtUnit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->pos();
    // A window that opens or closes makes the system report a mouse that has not moved.
    if (IsSmall() || !HasBars() || m_chart.pointer == point)
        return;
    if (event->buttons() == Qt::NoButton) {
        m_mouse.Cancel();
        m_indicators.SetHoverPane(m_chart.PaneAt(point));
    }
    Show(m_mouse.Move(point, event->modifiers() & Qt::ControlModifier));
    const bool movesLine = m_lines.Move(point);
    if (movesLine)
        Invalidate();
    UpdateCursor(point);
    const bool busy = m_mouse.IsDragging() || m_mouse.IsPanMode() || movesLine || m_lines.GetDrawTool() != DT_NONE;
    m_tip->UpdateTipText(busy ? QString() : GetTipText(m_chart, point));
}

void CFxtUnit::mouseReleaseEvent(QMouseEvent* event)
{
    if (IsSmall())
        return event->ignore();
    const bool wantsMenu = m_mouse.WantsMenu();
    Show(m_lines.Release(event->pos()) ? ChartChange::Picture : m_mouse.Release(event->pos()));
    UpdateCursor(event->pos());
    if (wantsMenu)
        OpenContextMenu(event->pos());
}

void CFxtUnit::OpenContextMenu(QPoint point)
{
    // For the commands that act on the bar under the pointer.
    if (!m_chart.crosshair.IsOn() && HasBars())
        m_chart.crosshair.bar = m_chart.window.ShownBarAtX(point.x());
    if (m_chart.dragBox)
        return ShowChartMenu(ChartRegion::RightBox, mapToGlobal(point), this);
    const std::optional<int> pane = m_chart.PaneAt(point);
    m_indicators.SetHoverPane(pane);
    m_chart.panes.Select(pane.value_or(m_chart.panes.Selected()));
    const bool onLine = m_lines.Select(point);
    m_chart.selection = onLine ? std::nullopt : HitTestObjects(m_chart, point);
    const ChartRegion region = onLine ? ChartRegion::DrawnLine : HitTestChart(m_chart, point, m_chart.selection);
    // The main pane's menu acts on its indicator, not on the bars or marks under the mouse.
    if (region == ChartRegion::MainPane)
        m_chart.selection.reset();
    Show(ChartChange::Picture);
    ShowChartMenu(region, mapToGlobal(point), this);
}

void CFxtUnit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (IsSmall() || event->button() != Qt::LeftButton || m_lines.GetDrawTool() != DT_NONE)
        return mousePressEvent(event);
    const QPoint point = event->pos();
    const std::optional<ChartSelection>& selection = m_chart.selection;
    const std::optional<int> pane = m_chart.PaneAt(point);
    if (selection && (selection->event == EventKind::Mine || selection->event == EventKind::Diary)) {
        ShowEvent(*selection->event, selection->record);
    } else if (HitTestChart(m_chart, point, {}) == ChartRegion::PriceAxis) {
        if (Table().HostKind() == UnitHostKind::Combination)
            g_commands.Post(CMD_SHOW_INTRADAY);
    } else if (pane > 0) {
        m_chart.panes.ToggleZoom(*pane);
        Refresh();
    } else if (pane && HasBars() && !LeaveCursor()) {
        FollowMouse(m_chart, point);
        ShowWithDataWindow(ChartChange::Cursor);
    }
}

void CFxtUnit::leaveEvent(QEvent* event)
{
    // The floating window counts as a part of the chart, or it could never be reached.
    if (m_dataWindow->isHidden() || !m_dataWindow->frameGeometry().contains(QCursor::pos()))
        CChartUnit::leaveEvent(event);
}
