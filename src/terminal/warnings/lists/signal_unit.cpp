#include "terminal/warnings/lists/signal_unit.h"

#include "terminal/controls/draw/canvas.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"

#include <QKeyEvent>

namespace {

constexpr int kTitleHeight = 25;
constexpr int kListTop = 49;
constexpr int kRowHeight = 19;
constexpr int kInset = 4;

QColor ToneColor(SignalTone tone)
{
    using enum ColorSlot;
    return SchemeColor(tone == SignalTone::Rising ? Up : tone == SignalTone::Falling ? DownText : Unchanged);
}

} // namespace

CSignalUnit::CSignalUnit(const new_unit_info& info) : CUnit(info)
{
    g_radarUnitCount += IsRadar();
    // Not while the user has paged back: the next tick of the host's timer returns to the newest.
    connect(&g_signalLog, &SignalLog::Changed, this, [this] {
        if (m_shownEnd == int(m_rows.size()))
            Reload();
    });
}

CSignalUnit::~CSignalUnit()
{
    g_radarUnitCount -= IsRadar();
}

StockIndex CSignalUnit::SelectedStock() const
{
    return m_selected < 0 ? kNoStock : m_rows[m_selected].stock;
}

void CSignalUnit::OnHostTimer(HostTimer timer)
{
    if (timer == HostTimer::ThreeRefreshes)
        Reload();
}

void CSignalUnit::RequestData()
{
    const SignalRow selected = m_selected < 0 ? SignalRow() : m_rows[m_selected];
    m_rows = SignalRows(IsRadar() ? WarningKind::Radar : WarningKind::Server);
    if (!IsRadar())
        std::erase_if(m_rows, [](const SignalRow& row) { return !row.condition; });
    m_shownEnd = int(m_rows.size());
    const auto same = std::ranges::find_if(
        m_rows, [&](const SignalRow& row) { return row.stock == selected.stock && row.time == selected.time; });
    m_selected = same == m_rows.end() ? -1 : int(same - m_rows.begin());
}

void CSignalUnit::Layout()
{
    m_rowsThatFit = std::max(0, (height() - kListTop) / kRowHeight);
}

QRect CSignalUnit::SettingsIcon() const
{
    return {width() - 20, kInset, 16, 16};
}

std::array<int, 4> CSignalUnit::ColumnEdges() const
{
    const int w = width();
    return IsRadar() ? std::array{kInset, w / 6 + 10, w / 2 - 6, 4 * w / 6 + 8}
                     : std::array{kInset, w / 7 + 16, 3 * w / 7 + 2, w - 48};
}

void CSignalUnit::Draw(Canvas& canvas)
{
    canvas.DrawLine(0, 0, 0, height());
    canvas.DrawLine(0, kTitleHeight, width(), kTitleHeight);
    canvas.DrawLine(0, kListTop - 2, width(), kListTop - 2);
    canvas.SelectFont(KitFont::Message);
    canvas.PrintTextInRect({0, 0, width(), kTitleHeight}, SchemeColor(ColorSlot::Title), Qt::AlignCenter,
                           IsRadar() ? "市场雷达" : "服务器预警");
    canvas.DrawArt(SettingsIcon(), ":/terminal/icons/options.svg", SchemeColor(ColorSlot::ChartText));

    canvas.SelectFont(KitFont::Small);
    const QStringList headers =
        IsRadar() ? QStringList{"时间", "名称", "价格", "信号"} : QStringList{"时间", "名称", "条件信号", "周期"};
    for (int column = 0; const int x : ColumnEdges())
        canvas.PrintText(x, kTitleHeight + kInset, SchemeColor(ColorSlot::ChartText), headers[column++]);

    for (int i = FirstShown(), y = kListTop; i < m_shownEnd; ++i, y += kRowHeight) {
        const int thickness = g_settings.longHighLine ? 1 : kRowHeight;
        if (i == m_selected)
            canvas.FillSolid({2, y + kRowHeight - thickness, width() - 4, thickness},
                             SchemeColor(g_settings.longHighLine ? ColorSlot::GridSelection : ColorSlot::Highlight));
        DrawRow(canvas, m_rows[i], y + 2);
    }
}

void CSignalUnit::DrawRow(Canvas& canvas, const SignalRow& row, int y) const
{
    const stock_code_record* record = g_stockTable->GetRecord(row.stock);
    if (!record)
        return;
    const auto [time, name, third, fourth] = ColumnEdges();
    canvas.PrintText(time, y, SchemeColor(ColorSlot::ChartText), row.time.toString("hh:mm"));
    canvas.PrintTextNarrow(name, y, SchemeColor(IsInOwnList(record) ? ColorSlot::GridOther : ColorSlot::GridName),
                           record->Name());
    if (IsRadar()) {
        canvas.PrintPrice(third, y, row.price, g_stockTable->GetPrevClose(record), GetPriceDecimals(record));
        canvas.PrintText(fourth, y, ToneColor(row.tone), row.text);
    } else {
        canvas.PrintTextInRect({third, y, fourth - third - kInset, kRowHeight}, ToneColor(row.tone), Qt::AlignLeft,
                               row.text);
        canvas.PrintText(fourth, y, ToneColor(row.tone), PeriodName(row.periodSlot));
    }
}

void CSignalUnit::Scroll(int rows)
{
    const int count = int(m_rows.size());
    m_shownEnd = std::clamp(m_shownEnd + rows, std::min(m_rowsThatFit, count), count);
    Invalidate();
}

void CSignalUnit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        Scroll(event->key() == Qt::Key_Up ? -m_rowsThatFit : m_rowsThatFit);
    else if (m_selected >= 0 && event->key() == Qt::Key_Space)
        emit StockSelected(SelectedStock());
    else if (m_selected >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        emit StockOpened(SelectedStock());
    else
        event->ignore();
}

void CSignalUnit::wheelEvent(QWheelEvent* event)
{
    constexpr int kAnglePerRow = 40;
    Scroll(-event->angleDelta().y() / kAnglePerRow);
}

void CSignalUnit::mousePressEvent(QMouseEvent* event)
{
    if (SettingsIcon().contains(event->pos()))
        return g_commands.Post(IsRadar() ? CMD_RADAR_SETTINGS : CMD_SERVER_WARN_SETTINGS);
    const int row = FirstShown() + (event->pos().y() - kListTop) / kRowHeight;
    m_selected = event->pos().y() >= kListTop && row < m_shownEnd ? row : -1;
    Invalidate();
    if (m_selected >= 0)
        emit StockSelected(SelectedStock());
}

void CSignalUnit::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_selected >= 0)
        emit StockOpened(SelectedStock());
}
