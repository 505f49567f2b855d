#include "terminal/quote_units/lists/list_unit.h"

#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/quote_units/intraday/day_series.h"
#include "terminal/units/unit_table.h"

#include <QKeyEvent>
#include <QScreen>

namespace {

constexpr int kDefaultFontHeight = 16;
constexpr int kLeastHeight = 20;
constexpr int kCellMargin = 3;

} // namespace

void DrawSidePanelEdges(Canvas& canvas, const QRect& unit, UnitHostKind host)
{
    canvas.DrawLine(0, 0, 0, unit.height());
    if (g_settings.leftHqInfo && host == UnitHostKind::Combination)
        canvas.DrawLine(unit.right(), 0, unit.right(), unit.height());
}

MsgResult CListUnit::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_SET_CURSOR_MODE:
    case UM_SYNC_CURSOR_MODE: SetFollowing(wParam == 1); return 1;
    case UM_GET_CURSOR_MODE: return m_following;
    case UM_SYNC_TIME: ShowFromMinute(int(wParam)); return 1;
    case UM_SYNC_POSITION: FollowMinute(int(wParam)); return 1;
    default: return CUnit::ProcessMsg(message, wParam, lParam);
    }
}

void CListUnit::Reset()
{
    ClearRows();
    m_lastShown = -1;
    m_historyPrevClose = 0;
    m_arrived = m_pending = m_complete = m_pagingUp = false;
    m_followedMinute = m_soughtMinute = std::nullopt;
}

void CListUnit::OnSubjectChanged()
{
    Reset();
    Layout();
}

void CListUnit::RequestData()
{
    Reset();
    if (!Record())
        return;
    if (g_isOnline) {
        m_pending = RequestPage(0);
        return;
    }
    LoadOffline();
    m_historyPrevClose = FindPrevClose(*Record(), HistoryDate());
    ShowUpTo(Count() - 1);
    OnLoaded();
}

void CListUnit::RequestOlder()
{
    if (Record() && g_isOnline && m_arrived && !m_pending && !m_complete)
        m_pending = RequestPage(Count());
}

void CListUnit::OnAnswer(int kind)
{
    m_pending = false;
    if (!Record() || kind > kOlderHistoryPage)
        return;
    const bool first = !std::exchange(m_arrived, true) || kind == kFirstPage;
    if (first) {
        ClearRows();
        m_historyPrevClose = FindPrevClose(*Record(), HistoryDate());
    }
    const int held = Count();
    const int firstShown = FirstShown();
    m_complete = !ReadPage(first) || HasOnePage();
    const int added = Count() - held;

    if (first || m_followedMinute)
        ShowUpTo(Count() - 1);
    else
        ShowUpTo(m_pagingUp ? firstShown + added - 1 : m_lastShown + added);
    m_pagingUp = false;
    if (const auto minute = std::exchange(m_soughtMinute, std::nullopt))
        ShowFromMinute(*minute);
    else if (m_followedMinute)
        FollowMinute(*m_followedMinute);
    else if (Count() < RowsPerPage() && m_lastShown == Count() - 1)
        RequestOlder(); // a page of the server's may fill only part of a big one, which ends at the newest row
    OnLoaded();
}

int CListUnit::CountUpTo(int minute) const
{
    int count = Count();
    while (count > 0 && MinuteAt(count - 1) > minute)
        --count;
    return count;
}

int CListUnit::VisibleCount() const
{
    return m_followedMinute ? std::min(Count(), std::max(CountUpTo(*m_followedMinute), 1)) : Count();
}

void CListUnit::ShowUpTo(int index)
{
    m_lastShown = std::min(std::max(index, RowsPerPage() - 1), VisibleCount() - 1);
    Invalidate();
}

void CListUnit::OnRowsAppended(int added, bool always)
{
    if (m_following && m_followedMinute)
        return;
    m_soughtMinute.reset();
    ShowUpTo(!m_following && (always || m_lastShown == Count() - added - 1) ? Count() - 1 : m_lastShown);
}

void CListUnit::PageUp()
{
    if (FirstShown() > 0)
        return ShowUpTo(FirstShown() - 1);
    RequestOlder();
    m_pagingUp = m_pending;
}

void CListUnit::SetFollowing(bool following)
{
    m_following = following;
    if (following)
        return;
    m_followedMinute.reset();
    ShowUpTo(Count() - 1);
}

void CListUnit::ShowFromMinute(int minute)
{
    if (!IsSmall() || Count() == 0 || !MinuteAt(0))
        return;
    const int earlier = CountUpTo(minute - 1);
    if (earlier == 0) {
        RequestOlder();
        if (m_pending)
            m_soughtMinute = minute;
    }
    ShowUpTo(earlier + RowsPerPage() - 1);
}

void CListUnit::FollowMinute(int minute)
{
    if (Count() > 0 && !MinuteAt(0))
        return;
    m_following = true;
    m_followedMinute = minute;
    ShowUpTo(Count() - 1);
    if (CountUpTo(minute) < RowsPerPage())
        RequestOlder();
}

void CListUnit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool plain = !event->modifiers().testFlag(Qt::ControlModifier);
    if (plain && (key == Qt::Key_Up || (key == Qt::Key_PageUp && !IsSmall())))
        PageUp();
    else if (plain && (key == Qt::Key_Down || (key == Qt::Key_PageDown && !IsSmall())))
        ShowUpTo(m_lastShown + RowsPerPage());
    else if (key == Qt::Key_Escape && !IsSmall() && g_commands.IsEnabled(CMD_LEAVE_FULL_PAGE))
        g_commands.Post(CMD_LEAVE_FULL_PAGE);
    else
        event->ignore();
}

bool CListUnit::IsSmall() const
{
    return Style() == TICK_SMALL || Style() == FJB_SMALL || Style() == FSB_SMALL || Style() == MMP_SMALL;
}

int CListUnit::LineHeight()
{
    return g_drawKit.GetFont(KitFont::Message).Height();
}

int CListUnit::ScaledToFont(int width)
{
    return width * std::max(LineHeight(), kDefaultFontHeight) / kDefaultFontHeight;
}

int CListUnit::RowHeight() const
{
    return LineHeight() + 2;
}

int CListUnit::MinGroupWidth() const
{
    return ScaledToFont(g_settings.fixedWidth + 9);
}

int CListUnit::FirstPageSize(int usual, int most) const
{
    if (!IsSmall())
        return most;
    const int screenHeight = screen()->size().height();
    if (screenHeight > 800)
        usual = 40;
    else if (screenHeight < 650 && Table().HostKind() == UnitHostKind::Combination)
        usual = 15;
    return std::min(std::max(usual, RowsPerPage()), most);
}

float CListUnit::PrevClose() const
{
    return HistoryDate() ? m_historyPrevClose : Quote().prevClose;
}

ListCell CListUnit::PriceCell(float price) const
{
    const float reference = PrevClose() < kMinPrice ? price : PrevClose();
    return {FormatNumber(price, PriceDecimals()), PriceColor(price, reference)};
}

ListCell CListUnit::MinuteCell(int minute) const
{
    return {FormatMinuteOfDay(minute), SchemeColor(ColorSlot::ChartText)};
}

void CListUnit::Layout()
{
    m_grid.headerTop = IsSmall() ? 0 : LineHeight() + 10;
    m_grid.top = m_grid.headerTop + (HasHeader() ? LineHeight() + (IsSmall() ? 3 : 9) : 1);
    m_grid.rows = std::max(1, (height() - m_grid.top) / RowHeight());
    m_grid.groups = IsSmall() ? 1 : std::max(1, width() / MinGroupWidth());
    m_grid.groupWidth = (width() - 1) / m_grid.groups;
    ShowUpTo(m_lastShown);
}

void CListUnit::Draw(Canvas& canvas)
{
    if (!Record())
        return;
    DrawSidePanelEdges(canvas, rect(), Table().HostKind());
    if (height() < kLeastHeight)
        return;
    canvas.SelectFont(KitFont::Message);
    if (!IsSmall())
        DrawPageFrame(canvas);
    const int width = m_grid.groupWidth;
    for (int group = 0; HasHeader() && group < m_grid.groups; ++group)
        DrawHeader(canvas, {group * width, m_grid.headerTop + (IsSmall() ? 1 : 3), width, LineHeight()});
    for (int index = FirstShown(), place = 0; index <= m_lastShown; ++index, ++place)
        DrawRow(canvas, index,
                {place / m_grid.rows * width, m_grid.top + place % m_grid.rows * RowHeight(), width, RowHeight()});
}

void CListUnit::DrawPageFrame(Canvas& canvas) const
{
    constexpr int kTitleLeft = 18;
    constexpr int kHintGap = 42;
    const QString title = Format("%6s %8s %s", Record()->Code(), Record()->Name(), m_title);
    const int titleWidth = canvas.PrintText(kTitleLeft, 4, SchemeColor(ColorSlot::Title), title).width();
    const QString hint = "  Up/PageUp:上翻 Down/PageDown:下翻";
    if (const int x = kTitleLeft + titleWidth + kHintGap; x + canvas.Font().Width(hint) < width())
        canvas.PrintText(x, 4, SchemeColor(ColorSlot::GridUnchanged), hint);

    const int right = m_grid.groups * m_grid.groupWidth;
    canvas.DrawLine(0, m_grid.headerTop, right, m_grid.headerTop);
    canvas.DrawLine(0, m_grid.top - 3, right, m_grid.top - 3);
    for (int x = m_grid.groupWidth; x > 0 && x <= right; x += m_grid.groupWidth)
        canvas.DrawLine(x, x == right ? 0 : m_grid.headerTop, x, height());
}

QRect CListUnit::CellRect(const QRect& row, int column) const
{
    const auto edge = [&](int percent) {
        return row.left() + kCellMargin + (row.width() - 2 * kCellMargin) * percent / 100;
    };
    const std::span<const ListColumn> columns = Columns();
    return RectOf(edge(column ? columns[column - 1].right : 0), row.top(), edge(columns[column].right),
                  row.bottom() + 1);
}

void CListUnit::DrawCell(Canvas& canvas, const QRect& place, const ListCell& cell, Qt::Alignment side)
{
    constexpr int kSmallestFont = 10;
    const QString text = cell.text.trimmed();
    const CellFont& usual = canvas.Font();
    for (int size = usual.Height() - 1; size >= kSmallestFont && canvas.Font().Width(text) >= place.width(); --size)
        canvas.SelectFont(g_drawKit.GetFont(g_settings.messageFont.name, size));
    canvas.PrintTextInRect(place, cell.color, int(side | Qt::AlignVCenter) | Qt::TextDontClip, text);
    canvas.SelectFont(usual);
}

void CListUnit::DrawHeader(Canvas& canvas, const QRect& place) const
{
    for (int i = 0; const ListColumn& column : Columns()) {
        DrawCell(canvas, CellRect(place, i), {column.caption, SchemeColor(ColorSlot::ChartText)},
                 i ? Qt::AlignRight : Qt::AlignLeft);
        ++i;
    }
}

void CListUnit::DrawRow(Canvas& canvas, int index, const QRect& place) const
{
    const ListRow row = Row(index);
    for (int i = 0; i < std::ssize(row); ++i)
        DrawCell(canvas, CellRect(place, i), row[i], i ? Qt::AlignRight : Qt::AlignLeft);
}
