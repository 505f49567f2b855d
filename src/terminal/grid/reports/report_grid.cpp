#include "terminal/grid/reports/report_grid.h"

#include "libs/skin/gdi_util.h"
#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/capital/adjustment.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/engine/stock_lists.h"
#include "terminal/units/unit_table.h"
#include "terminal/workspace/command_ids.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Over the corner above the row numbers, whose click opens the report's menu.
constexpr char kCornerTip[] = "报表选项";

constexpr char kCalendarCode[] = "999999";
constexpr int kTitleTop = 3;
constexpr int kTitleLeft = 8;
constexpr int kPairGap = 5;
constexpr int kHintGap = 10;
constexpr char kSettingsHint[] = "点击右键进行设置";
// A quote older than this is fetched again before a long calculation.
constexpr int kQuoteAgeSeconds = 600;
constexpr int kTextEvery = 3;
// A further analysis view opens only while there are fewer.
constexpr int kMostAnalysisViews = 3;
constexpr int kPumpEvery = 10;

} // namespace

QString report_title::Text() const
{
    QString text = title;
    for (const auto& [label, value] : pairs)
        text += label + value;
    return text;
}

void TradingCalendar::Read()
{
    const stock_code_record* record = g_stockTable->FindRecord(kCalendarCode, MARKET_SH);
    m_dates.clear();
    for (const kline_bar& bar : ReadBars(record, KLINE_PERIOD::Day))
        m_dates.push_back(bar.date);
    m_localDays = record ? size_t(std::max(0, CountBarFileRecords(record->Id(), BarFile::Day))) : 0;
}

std::optional<int> TradingCalendar::Snap(int date) const
{
    if (m_dates.empty())
        return {};
    const auto found = std::ranges::lower_bound(m_dates, date);
    return found == m_dates.end() ? m_dates.back() : *found;
}

int ReportTradingDate()
{
    return g_tradingDate ? g_tradingDate : g_today;
}

void AdjustReportBars(const stock_code_record* record, std::span<kline_bar> bars)
{
    if (g_settings.hisViewTq && !bars.empty())
        ApplyRightsAdjustment(record, bars, AdjustMode::Forward, KLINE_PERIOD::Day, int(bars.size()) - 1);
}

std::vector<kline_bar> ReadReportBars(const stock_code_record* record, DateRange dates, int maximum)
{
    std::vector<kline_bar> bars = ReadBarsInRange(record, KLINE_PERIOD::Day, dates, maximum);
    AdjustReportBars(record, bars);
    return bars;
}

std::vector<kline_bar> ReadReportBars(const stock_code_record* record)
{
    std::vector<kline_bar> bars = ReadBars(record, KLINE_PERIOD::Day);
    AdjustReportBars(record, bars);
    return bars;
}

CReportGrid::CReportGrid(const new_unit_info& info, const ReportShape& shape)
    : CGridUnit(info, shape.fixedColumns), m_shape(shape)
{
    m_pageMode = false;
    m_list = {kNoCategory, kRangeCategory};
    Bind(CMD_OPEN_STOCK_IN_NEW_WINDOW, {[this] { OpenInNewWindow(); }, [this] { return CanOpenInNewWindow(); }});
}

bool CReportGrid::CanOpenInNewWindow() const
{
    const auto& views = g_viewRegistry.Views();
    const auto analysisViews =
        std::ranges::count_if(views, [](const CTerminalView* view) { return view->TypeName() == kComView; });
    return ListsStocks() && GetCurrentStock() != kNoStock && analysisViews < kMostAnalysisViews;
}

void CReportGrid::OpenInNewWindow()
{
    if (CanOpenInNewWindow())
        ShowStockListInAnalysisView(GetCurrentStock(), GetStockList(), true);
}

bool CReportGrid::TakesList(ListId list) const
{
    return list.IsOrdinary();
}

void CReportGrid::SetListKind(ListId list)
{
    m_list = list;
    SetRows(RowsOf(GetRangeStocks(list.argument, list.kind)));
    ResetScroll();
    SetTabs(GetStandardTabs(DsTabs::Without));
    SelectTab();
    emit ListChanged();
    Recompute();
}

void CReportGrid::Retitle()
{
    emit ListChanged();
    ApplyColors();
    Invalidate();
}

GridCell CReportGrid::GetCell(const GridRow& row, int column) const
{
    return IsComputed(row.stock) ? GetReportCell(row.stock, column) : GridCell();
}

GridCell CReportGrid::CodeCell(const stock_code_record& record)
{
    return {record.Code(), ColorSlot::GridName};
}

GridCell CReportGrid::NameCell(const stock_code_record& record) const
{
    const bool marked = m_list.kind != kCategoryOwnStocks && IsInOwnList(&record);
    return {.text = record.Name(), .color = marked ? ColorSlot::GridOther : ColorSlot::GridName, .nameOf = &record};
}

QString CReportGrid::ExportNumber(double value)
{
    return Format("%.3f", value);
}

GridCell CReportGrid::ChangeCell(double value)
{
    const double shown = std::round(value * 100) / 100;
    return {QString::number(shown == 0 ? 0 : shown, 'f', 2), CompareColor(shown, 0)};
}

GridMetrics CReportGrid::MeasureFont() const
{
    const CellFont& font = g_drawKit.GetFont(KitFont::Report);
    const QSize extent = font.Extent(u"试");
    const int cy = extent.height();
    const int charWidth = std::max(1, extent.width() + (m_shape.widerChars ? 2 : 0));
    // A list of thousands of stocks has four-digit row numbers, as wide as the quote grid's column.
    const int rowNumberWidth = std::max(int(charWidth * 2.2), 5 * font.Extent(u"8").width());
    GridMetrics metrics{.charWidth = charWidth,
                        .charHeight = cy,
                        .rowHeight = m_shape.twoLineRows ? (cy + 4) * 3 / 2 : cy + 7,
                        .rowNumberWidth = g_settings.noXhCol ? 0 : rowNumberWidth,
                        .titleRowHeight = cy + 6,
                        .headerTotalHeight = m_shape.headerRows * (cy + 6) + 4};
    metrics.captionTop = metrics.headerTotalHeight - metrics.titleRowHeight;
    return metrics;
}

std::vector<GridColumn> CReportGrid::MakeColumns() const
{
    std::vector<GridColumn> columns;
    for (const report_column& column : ReportColumns())
        columns.push_back({.caption = QString(column.caption).replace("%%", "%"),
                           .width = int(Metrics().charWidth * column.halfChars * 0.5F),
                           .leftAligned = int(columns.size()) < FixedColumns(),
                           .holdsCodes = columns.empty()});
    return columns;
}

void CReportGrid::Sort()
{
    GridRows rows = Rows();
    const bool descending = m_sort.descending;
    switch (m_sort.column) {
    case 0:
        SortByNumber(
            rows, [](const GridRow& row) { return double(row.stock); }, descending);
        break;
    case 1:
        SortByText(
            rows,
            [](const GridRow& row) {
                const stock_code_record* record = g_stockTable->GetRecord(row.stock);
                return record ? record->Name() : QString();
            },
            descending);
        break;
    default:
        SortByNumber(
            rows, [this](const GridRow& row) { return IsComputed(row.stock) ? SortValue(row.stock) : 0; }, descending);
    }
    SetRows(std::move(rows));
}

void CReportGrid::OnSortChanged()
{
    Sort();
}

MenuItems CReportGrid::GetContextMenu(QPoint)
{
    return ReportMenu();
}

// A tab stands for a list command, which the view carries out, so that it keeps the list.
void CReportGrid::OnTabActivated(int command)
{
    if (!g_commands.Run(command))
        CGridUnit::OnTabActivated(command);
}

CReportGrid::KeyboardKeeper::KeyboardKeeper(CReportGrid* report)
    : m_window(QApplication::activeWindow()), m_report(report)
{}

CReportGrid::KeyboardKeeper::~KeyboardKeeper()
{
    if (m_window && m_window->isVisible())
        m_window->activateWindow();
    else if (m_report && m_report->window()->isVisible())
        m_report->window()->activateWindow();
    if (m_report && m_report->isVisible())
        m_report->setFocus();
}

bool CReportGrid::ComputeRows(const std::function<void(StockIndex, const stock_code_record&)>& compute)
{
    StartQuoteRefreshIfDue(kQuoteAgeSeconds);
    const KeyboardKeeper keeper(this);
    CProgressWnd progress(Table().Host());
    progress.SetText("正在计算，请稍等...");
    progress.GoModal();
    progress.SetRange(0, int(Rows().size()));
    progress.SetStep(kTextEvery);
    const CalcBusyScope busy;

    const QPointer self(this);
    for (int m = 0; m < std::ssize(Rows()); ++m) {
        const StockIndex stock = Rows()[m].stock;
        const stock_code_record* record = g_stockTable->GetRecord(stock);
        if (m % kTextEvery == 0) {
            progress.SetText(record ? record->Name() : QString());
            progress.StepIt();
        }
        if (m % kPumpEvery == 0 && (progress.PumpMessages() || !self)) {
            if (self)
                ShowMessageBox("计算被取消,报表数据不完整！", PromptIcon::Information);
            return false;
        }
        if (IsComputed(stock) && record)
            compute(stock, *record);
    }
    return true;
}

void CReportGrid::DrawHeader(Canvas& canvas, const GridSheet& sheet) const
{
    const GridMetrics& metrics = Metrics();
    const int width = sheet.size.width();
    if (!sheet.onPaper)
        canvas.FillSolid({0, 0, width, metrics.captionTop - 4},
                         CGdiUtil::BlendColor(SchemeColor(ColorSlot::Axis), 25, SchemeColor(ColorSlot::Background)));

    const report_title title = GetTitleLine();
    int x = kTitleLeft + canvas.PrintText(kTitleLeft, kTitleTop, SchemeColor(ColorSlot::GridUp), title.title).width();
    for (const auto& [label, value] : title.pairs) {
        x += kPairGap + canvas.PrintText(x + kPairGap, kTitleTop, SchemeColor(ColorSlot::GridUnchanged), label).width();
        x += kPairGap + canvas.PrintText(x + kPairGap, kTitleTop, SchemeColor(ColorSlot::GridVolume), value).width();
    }
    if (!sheet.onPaper)
        canvas.PrintText(x + kHintGap, kTitleTop, SchemeColor(ColorSlot::GridUnchanged), kSettingsHint);
    canvas.DrawLineEx(0, metrics.captionTop - 5, width, metrics.captionTop - 5, {SchemeColor(ColorSlot::Axis)});
}

void CReportGrid::wheelEvent(QWheelEvent* event)
{
    // A touchpad sends a notch in many small parts.
    m_wheelAngle += event->angleDelta().y();
    if (std::abs(m_wheelAngle) >= QWheelEvent::DefaultDeltasPerStep)
        MoveCursor(std::exchange(m_wheelAngle, 0) < 0 ? &GridCursor::RowDown : &GridCursor::RowUp);
}

// The corner above the row numbers says what the pop-up menu is for.
bool CReportGrid::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return CGridUnit::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (GetCornerRect().contains(help->pos()))
        QToolTip::showText(help->globalPos(), kCornerTip, this, GetCornerRect());
    else
        QToolTip::hideText();
    return true;
}

QStringList CReportGrid::GetExportLines(const ExportRequest& request) const
{
    return QStringList{GetExportTitle()} + CGridUnit::GetExportLines(request);
}
