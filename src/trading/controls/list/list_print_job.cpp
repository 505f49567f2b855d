#include "trading/controls/list/list_print_job.h"

#include "platform/clock.h"
#include "platform/wait.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"

#include <QPrinter>

namespace {

constexpr int kMarginMm = 10;
constexpr double kGridPoints = 12;
constexpr double kFooterPoints = 9;
constexpr int kTotalsRows = 5;
constexpr int kHeadingRows = 2; // a long title may wrap once
constexpr int kFooterRows = 1;

QFont PrintFont(double points)
{
    QFont font("宋体");
    font.setPointSizeF(points);
    return font;
}

} // namespace

CListPrintJob::CListPrintJob(const list_contents& list, QPrinter& printer) : m_list(list), m_printer(printer) {}

bool CListPrintJob::DoPrint()
{
    m_printer.setDocName("查询清单");
    m_printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    if (!m_painter.begin(&m_printer))
        return false;
    OnBeginPrinting();
    const int first = std::clamp(m_printer.fromPage(), 1, m_pageCount);
    const int last = m_printer.toPage() > 0 ? std::clamp(m_printer.toPage(), first, m_pageCount) : m_pageCount;
    for (int page = first; page <= last; ++page) {
        if (page > first && !m_printer.newPage()) {
            m_printer.abort();
            return false;
        }
        OnPrint(page);
        PumpEvents();
    }
    return m_painter.end();
}

void CListPrintJob::OnBeginPrinting()
{
    m_page = QRect(0, 0, m_printer.width() - 1, m_printer.height() - 1);
    const QFontMetrics metrics(PrintFont(kGridPoints), &m_printer);
    m_rowHeight = metrics.height() + 4;

    m_edges = {0};
    for (int column = 0; column < std::ssize(m_list.columns); ++column) {
        m_titles << m_list.columns[column].title;
        int width = metrics.horizontalAdvance(m_titles.last());
        for (const list_row& row : m_list.rows)
            width = std::max(width, metrics.horizontalAdvance(row.cells.value(column)));
        m_edges.push_back(m_edges.back() + width + m_rowHeight);
    }
    // The text shrinks with its columns, so that no digit is cut off.
    const double scale = double(m_page.width()) / std::max(m_edges.back(), 1);
    m_gridFont = PrintFont(kGridPoints * std::min(scale, 1.0));
    for (int& edge : m_edges)
        edge = qRound(edge * scale);

    m_rowsPerPage = std::max(m_page.height() / m_rowHeight - kHeadingRows - kFooterRows - 1, kTotalsRows + 1);
    const int slotCount = int(m_list.rows.size()) + (m_list.printsMoney ? kTotalsRows : 0);
    m_pageCount = std::max((slotCount + m_rowsPerPage - 1) / m_rowsPerPage, 1);
}

void CListPrintJob::OnPrint(int page)
{
    const QString number = Format("第%d页 共%d页", page, m_pageCount);
    const QRect heading(0, 0, m_page.width(), kHeadingRows * m_rowHeight);
    m_painter.setFont(PrintFont(kGridPoints));
    m_painter.drawText(heading, Qt::AlignRight, number);
    m_painter.drawText(heading.adjusted(0, 0, -m_painter.fontMetrics().horizontalAdvance(number), 0), Qt::TextWordWrap,
                       m_list.title);

    int top = heading.height();
    if (page == 1 && m_list.printsMoney)
        top = PrintTotals(top);
    m_painter.setFont(m_gridFont);
    top = PrintRow(top, m_edges, m_titles, Qt::AlignHCenter);
    const int end = page * m_rowsPerPage - (m_list.printsMoney ? kTotalsRows : 0);
    for (int row = std::max(end - m_rowsPerPage, 0); row < std::min(end, int(m_list.rows.size())); ++row)
        top = PrintRow(top, m_edges, m_list.rows[row].cells, Qt::AlignRight);

    m_painter.setFont(PrintFont(kFooterPoints));
    m_painter.drawText(m_page, Qt::AlignBottom | Qt::TextWordWrap,
                       g_connectOptions.productTitle + Clock::Now().toString("   yyyy年MM月dd日 HH:mm"));
}

int CListPrintJob::PrintTotals(int top)
{
    const QStringList titles{"币种", "余额", "可用", "资产", "盈亏"};
    std::vector<int> edges;
    for (int edge = 0; edge <= titles.size(); ++edge)
        edges.push_back(m_page.width() * edge / int(titles.size()));
    top = PrintRow(top, edges, titles, Qt::AlignHCenter);
    for (const money_line& line : m_list.money) {
        QStringList cells{QString(line.currency).remove(' ')};
        for (const auto& [label, value] : line.amounts)
            if (titles.contains(label))
                cells << MoneyText(value);
        top = PrintRow(top, edges, cells, Qt::AlignRight);
    }
    return top + m_rowHeight;
}

int CListPrintJob::PrintRow(int top, const std::vector<int>& edges, const QStringList& cells, Qt::Alignment alignment)
{
    const int margin = m_painter.fontMetrics().height() / 4;
    for (int column = 0; column + 1 < std::ssize(edges); ++column) {
        const QRect cell(edges[column], top, edges[column + 1] - edges[column], m_rowHeight);
        m_painter.drawRect(cell);
        m_painter.drawText(cell.adjusted(margin, 0, -margin, 0), int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                           cells.value(column));
    }
    return top + m_rowHeight;
}
