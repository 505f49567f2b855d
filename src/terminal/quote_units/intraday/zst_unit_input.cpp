#include "terminal/controls/tips/tool_tip.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/quote_units/intraday/intraday_commands.h"
#include "terminal/quote_units/intraday/zst_unit.h"
#include "terminal/quote_units/statistics/range_stat_dialog.h"
#include "terminal/units/unit_table.h"

#include <QKeyEvent>

namespace {

// A range that begins at the open takes in the call auction before it; the whole day also what is booked after it.
constexpr int kAuctionMinutes = 30;

} // namespace

void CZstUnit::keyPressEvent(QKeyEvent* event)
{
    event->setAccepted(IsBig() && Record() && TakeKey(*event));
}

bool CZstUnit::TakeKey(const QKeyEvent& key)
{
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    const bool shift = key.modifiers().testFlag(Qt::ShiftModifier);
    const int days = g_intradayOptions.previousDays;
    switch (key.key()) {
    case Qt::Key_Slash: CycleLowerPane(1); return true;
    case Qt::Key_Asterisk: CycleLowerPane(-1); return true;
    case Qt::Key_Escape: return TakeEscape();
    case Qt::Key_Space: MarkRangeEnd(); return true;
    case Qt::Key_Home: PutCrosshairAt(m_chart.axis.X({0, m_chart.axis.FirstPoint()})); return true;
    case Qt::Key_End: PutCrosshairAt(m_chart.axis.X(m_chart.LastSpot())); return true;
    case Qt::Key_Tab:
        if (!control)
            ToggleHalfDay();
        return !control;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shift)
            ShowMines(0);
        return shift || TakeEnter();
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int direction = key.key() == Qt::Key_Left ? -1 : 1;
        // The marks are listed newest first.
        shift ? SelectMineMark(-direction) : StepCrosshair(direction * (control ? 5 : 1));
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!control || !IsLive())
            return false;
        if (key.key() == Qt::Key_Up)
            ShowPreviousDays(days - 1);
        else
            ShowPreviousDays(!g_intradayOptions.multiDay && days == 1 ? 1 : std::min(days + 1, kMaxPreviousDays));
        return true;
    default: return false;
    }
}

bool CZstUnit::TakeEnter()
{
    if (!Crosshair()) {
        if (InAnalysisView())
            g_commands.Post(CMD_SHOW_KLINE);
        return InAnalysisView();
    }
    if (!m_linked && m_chart.axis.SpotAt(m_pointer->x()).day == m_chart.LastDay())
        Relay(UnitRelay::CursorTime, m_chart.axis.XToMinute(m_pointer->x()));
    return true;
}

bool CZstUnit::TakeEscape()
{
    m_tip->UpdateTipText({});
    m_rangeMark.reset();
    update();
    if (!Crosshair() || m_linked)
        return false;
    m_following = false;
    m_pointer.reset();
    return true;
}

void CZstUnit::StepCrosshair(int minutes)
{
    const TimeAxis& axis = m_chart.axis;
    const int first = axis.X({0, axis.FirstPoint()});
    const int last = axis.X(m_chart.LastSpot());
    const int from = Crosshair() ? m_pointer->x() : minutes < 0 ? last : m_chart.panes.left;
    ChartSpot spot = axis.SpotAt(from);
    spot.point += from == m_chart.panes.left && minutes > 0 ? minutes - 1 : minutes;
    const int x = minutes < 0 ? std::min(axis.X(spot), from - 1) : std::max(axis.X(spot), from + 1);
    PutCrosshairAt(x <= m_chart.panes.left ? last : x > last ? first : x);
}

void CZstUnit::PutCrosshairAt(int x)
{
    const minute_point* point = m_chart.PointAt(m_chart.axis.SpotAt(x));
    m_following = true;
    ShowCrosshair(QPoint(x, point ? m_chart.price.Y(point->price) : m_chart.panes.middle));
}

void CZstUnit::ShowCrosshair(std::optional<QPoint> point)
{
    m_pointer = point;
    update();
    if (m_linked && point)
        Relay(UnitRelay::SyncPosition, m_chart.axis.XToMinute(point->x()));
}

void CZstUnit::SelectMineMark(int step)
{
    const zst_mine_mark* mark = m_halfDay ? nullptr : m_mines.SelectMineMark(step);
    if (!mark)
        return;
    // The tip shows beside the pointer, which therefore goes to the mark.
    m_lastMouse = mapToGlobal(MarkRect(*mark).center());
    QCursor::setPos(m_lastMouse);
    m_following = true;
    ShowCrosshair(QPoint(m_chart.axis.MinuteToX(mark->minute), m_chart.panes.middle));
    m_tip->UpdateTipText(m_mines.TipText(*mark));
}

const zst_mine_mark* CZstUnit::MarkAt(QPoint point) const
{
    for (const zst_mine_mark& mark : m_mines.Marks())
        if (MarkRect(mark).contains(point))
            return &mark;
    return nullptr;
}

void CZstUnit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint onScreen = event->globalPosition().toPoint();
    if (!IsBig() || !Record() || std::exchange(m_lastMouse, onScreen) == onScreen)
        return event->ignore();
    const bool inside = m_chart.panes.Rect().contains(event->pos());
    if (!inside)
        m_drag.reset();
    else if (m_drag)
        m_drag->to = event->pos();
    const zst_mine_mark* mark = MarkAt(event->pos());
    m_tip->UpdateTipText(mark ? m_mines.TipText(*mark) : QString());
    ShowCrosshair(inside ? std::optional(event->pos()) : std::nullopt);
}

void CZstUnit::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->pos();
    const IntradayPanes& panes = m_chart.panes;
    if (!IsBig() || !Record())
        return event->ignore();
    if (event->button() == Qt::RightButton) {
        m_drag = {point, point};
    } else if (event->button() != Qt::LeftButton || PressSideColumnButton(point, panes.right)) {
        return;
    } else if (HasCornerMenu() && point.x() > panes.right && point.y() > panes.bottom) {
        ShowContextMenu(IsLive() ? PanelLayoutMenu() : HistoryDayMenu(), mapToGlobal(QPoint(panes.right, panes.bottom)),
                        this, Table().Host());
    }
}

void CZstUnit::mouseReleaseEvent(QMouseEvent* event)
{
    if (!IsBig() || !Record() || event->button() != Qt::RightButton)
        return event->ignore();
    m_lastDrag = std::exchange(m_drag, std::nullopt).value_or(Drag());
    update();
    const QPoint onScreen = event->globalPosition().toPoint();
    if (m_lastDrag.IsRange())
        ShowContextMenu({CMD_RANGE_STATISTICS}, onScreen, this, Table().Host());
    else if (IsLive())
        ShowContextMenu(IntradayContextMenu(), onScreen, this);
}

void CZstUnit::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->pos();
    if (event->button() != Qt::LeftButton)
        return mousePressEvent(event);
    if (!IsBig() || !Record() || m_linked)
        return event->ignore();
    if (const zst_mine_mark* mark = MarkAt(point)) {
        ShowMines(mark->titles.front());
    } else if (m_chart.panes.Rect().contains(point)) {
        m_following = !m_following;
        ShowCrosshair(point);
    } else if (InAnalysisView() && point.x() > m_chart.panes.right && point.y() < m_chart.panes.bottom) {
        g_commands.Post(CMD_SHOW_KLINE);
    }
}

RangePoint CZstUnit::XToDayMinute(int x) const
{
    const ChartSpot spot = m_chart.axis.SpotAt(x);
    return {m_chart.LastDay() - spot.day,
            GetBarEndMinute(spot.point, 1, Sessions()) - (spot.point == 0 ? kAuctionMinutes : 0)};
}

void CZstUnit::MarkRangeEnd()
{
    const int x = m_pointer ? m_pointer->x() : m_lastDrag.to.x();
    update();
    if (x < m_chart.panes.left)
        return;
    if (!m_rangeMark) {
        m_rangeMark = x;
        return;
    }
    const auto [from, to] = std::minmax({*std::exchange(m_rangeMark, std::nullopt), x});
    ShowStatistics(XToDayMinute(from).Moved(-1), XToDayMinute(to).Moved(-1));
}

void CZstUnit::ShowStatistics(bool wholeAxis)
{
    const Drag drag = std::exchange(m_lastDrag, {});
    const auto [from, to] = std::minmax({drag.from.x(), drag.to.x()});
    const SessionTable sessions = Sessions();
    const RangePoint start =
        wholeAxis ? RangePoint{m_chart.LastDay(), sessions.front().open - kAuctionMinutes} : XToDayMinute(from);
    const RangePoint end = wholeAxis ? RangePoint{0, sessions.back().close + kAuctionMinutes} : XToDayMinute(to);
    ShowStatistics(start.Moved(-1), end.Moved(1));
}

void CZstUnit::ShowStatistics(const RangePoint& start, const RangePoint& end)
{
    if (!g_isOnline) {
        ShowMessageBox("请先连接行情主站!", PromptIcon::Error);
        return;
    }
    auto* dialog =
        new CRangeStatDlg(Record()->Id(), {start, end, {m_chart.dates.rbegin(), m_chart.dates.rend()}}, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->show();
}
