#include "terminal/info/finance_list.h"

#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/tabs/tab_bar.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/grid/engine/stock_lists.h"

#include <QHeaderView>
#include <QPainter>

namespace {

constexpr int kHeadHeight = 28;
constexpr int kTabBarHeight = 17;
constexpr int kTextInset = 5;

bool IsTabbedMulti(const finance_function& function)
{
    return function.type == finance_function::Type::Multi && function.domain != finance_function::Domain::Fixed;
}

} // namespace

CFinanceListWnd::CFinanceListWnd(const finance_function& function, CFinanceDataModule& data, QWidget* parent)
    : QWidget(parent), m_function(function), m_data(data), m_list(new CInfoList(this))
{
    if (IsTabbedMulti(function)) {
        m_tabs = new CTabBar(this);
        m_tabs->SetFont("Arial", 15);
        for (TabItem& tab : GetStandardTabs(DsTabs::Without))
            m_tabs->AddItem(std::move(tab));
        connect(m_tabs, &CTabBar::Activated, this, [this](int command) { OnRangeCommand(command); });
    }

    std::vector<info_list_column> columns;
    for (const finance_column& column : function.columns)
        columns.push_back(
            {column.title,
             column.dataType == finance_column::Text ? info_list_column::Type::Text : info_list_column::Type::Number,
             column.dataType == finance_column::Integer ? 0 : column.decimals});
    m_list->SetColumns(std::move(columns));
    m_list->setSortingEnabled(function.sortColumn);
    m_list->setShowGrid(function.listGrid);
    m_list->horizontalHeader()->setVisible(function.columnHeader);
    // A scheme chosen while the view is open recolours it.
    g_drawKit.FollowScheme(this, [this] {
        SetDefaultColours();
        // The sheet first: a changed sheet puts back the palette that was there before it.
        m_list->setStyleSheet(QString("QTableView { gridline-color: %1; }").arg(g_financeColours.grid.name()));
        QPalette colours = m_list->palette();
        colours.setColor(QPalette::Base, g_financeColours.background);
        colours.setColor(QPalette::Window, g_financeColours.background);
        colours.setColor(QPalette::Text, g_financeColours.text);
        colours.setColor(QPalette::Highlight, g_financeColours.selection);
        colours.setColor(QPalette::HighlightedText, g_financeColours.selectedText);
        m_list->setPalette(colours);
        // The sheet gave the rows' area a palette of its own, the one of the list before this change.
        m_list->viewport()->setPalette(colours);
        QPalette header = m_list->horizontalHeader()->palette();
        header.setColor(QPalette::Window, g_financeColours.background); // beyond the last column
        header.setColor(QPalette::Button, g_financeColours.header);
        header.setColor(QPalette::ButtonText, g_financeColours.headerText);
        m_list->horizontalHeader()->setPalette(header);
        m_list->SetFirstColumnColour(g_financeColours.firstColumn);
        m_list->setFont(g_financeColours.font);
        update();
    });

    if (function.type == finance_function::Type::Single) {
        SetStock(g_jbfxStockMarket, g_jbfxStockCode);
        Refresh();
    } else if (function.domain == finance_function::Domain::Fixed) {
        LoadFixedGroup();
    } else {
        SelectRange({kCategoryOwnStocks});
        const int own = CommandOfList({kCategoryOwnStocks});
        for (int i = 0; m_tabs && i < m_tabs->Count(); ++i)
            if (m_tabs->Item(i).command == own)
                m_tabs->SetCurSel(i);
    }
}

void CFinanceListWnd::SetStock(int market, const QString& code)
{
    m_stock = g_stockTable->FindRecord(code, market);
}

void CFinanceListWnd::SetStockIfChanged(int market, const QString& code)
{
    if (m_stock && m_stock->market == market && m_stock->Code() == code)
        return;
    SetStock(market, code);
    Refresh();
}

void CFinanceListWnd::LoadFixedGroup()
{
    m_stocks.clear();
    for (const QString& item : m_function.fixedStocks.split(u',', Qt::SkipEmptyParts)) {
        const QString text = item.trimmed();
        if (text.size() < 3 || !text.front().isDigit())
            continue;
        const StockIndex stock = g_stockTable->FindIndex(text.mid(2), text.front().digitValue());
        if (stock != kNoStock && m_stocks.size() < kMaxFinanceListStocks)
            m_stocks.push_back(stock);
    }
    m_title = "固定股票组";
    Refresh();
}

bool CFinanceListWnd::OnRangeCommand(int command)
{
    const std::optional<ListId> list = ListOfCommand(command);
    if (!list || list->IsGroup())
        return false;
    SelectRange(*list);
    return true;
}

void CFinanceListWnd::SelectRange(ListId list)
{
    m_stocks = GetRangeStocks(list.argument, list.kind);
    if (m_stocks.size() > kMaxFinanceListStocks)
        m_stocks.resize(kMaxFinanceListStocks);
    m_title = GetListTitle(list);
    Refresh();
}

info_list_cell CFinanceListWnd::CellOf(const finance_column& column, const stock_code_record& stock, int period)
{
    const finance_data_ref ref = ParseDataRef(column.dataRef, GetTodayDate());
    if (ref.record.isEmpty() || ref.field.isEmpty())
        return {};
    const std::optional<QString> text =
        m_data.GetFieldText(ref.record, ref.field, stock.market, stock, period ? period : ref.period);
    if (!text)
        return {};
    if (column.dataType == finance_column::Text)
        return *text;
    bool isNumber = false;
    const double value = text->toDouble(&isNumber);
    return isNumber ? info_list_cell(value) : info_list_cell();
}

void CFinanceListWnd::Refresh()
{
    std::vector<std::vector<info_list_cell>> rows;
    std::vector<int> numbers;
    if (m_function.type == finance_function::Type::Single) {
        const std::vector<report_period>& periods = m_data.ReportPeriods();
        for (int r = 0; m_stock && r < int(periods.size()); ++r) {
            std::vector<info_list_cell> row;
            for (const finance_column& column : m_function.columns)
                row.push_back(column.name == "&ReportYM" ? info_list_cell(periods[size_t(r)].text)
                                                         : CellOf(column, *m_stock, periods[size_t(r)].yyyymm));
            rows.push_back(std::move(row));
            numbers.push_back(r);
        }
    } else {
        for (const StockIndex index : m_stocks) {
            const stock_code_record* stock = g_stockTable->GetRecord(index);
            if (!stock)
                continue;
            std::vector<info_list_cell> row;
            for (const finance_column& column : m_function.columns) {
                if (column.name == "&Code")
                    row.push_back(stock->Code());
                else if (column.name == "&Name")
                    row.push_back(stock->Name());
                else
                    row.push_back(CellOf(column, *stock, 0));
            }
            rows.push_back(std::move(row));
            numbers.push_back(int(numbers.size()) + 1);
        }
    }
    m_list->SetRows(std::move(rows), std::move(numbers));
    update();
}

QString CFinanceListWnd::HeadLine() const
{
    if (m_function.type == finance_function::Type::Single)
        return m_stock ? QString("%1 %2 %3").arg(m_stock->Code(), m_stock->Name(), m_function.description)
                       : m_function.description;
    return QString("%1 %2").arg(m_title, m_function.description);
}

void CFinanceListWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(0, 0, width(), kHeadHeight, g_financeColours.background);
    painter.setPen(g_financeColours.line);
    painter.drawLine(0, kHeadHeight - 1, width(), kHeadHeight - 1);
    painter.setFont(g_financeColours.font);
    painter.setPen(g_financeColours.text);
    const QRect line(kTextInset, 0, width() - 2 * kTextInset, kHeadHeight - 1);
    painter.drawText(line, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(HeadLine(), Qt::ElideRight, line.width()));
}

void CFinanceListWnd::resizeEvent(QResizeEvent*)
{
    const int bottom = m_tabs ? height() - kTabBarHeight : height();
    if (m_tabs)
        m_tabs->setGeometry(0, bottom, width(), kTabBarHeight);
    m_list->setGeometry(0, kHeadHeight, width(), std::max(bottom - kHeadHeight, 0));
}
