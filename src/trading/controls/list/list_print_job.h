// Lays a list out on paper: title and page number, the currency totals, the grid, and a footer with the time.
#pragma once

#include "trading/controls/list/list_contents.h"

#include <QPainter>

class QPrinter;

class CListPrintJob {
public:
    CListPrintJob(const list_contents& list, QPrinter& printer);

    // The pages that the printer asks for. False when it failed.
    bool DoPrint();

private:
    void OnBeginPrinting();
    void OnPrint(int page);
    int PrintTotals(int top);
    // Gives the top of the next row.
    int PrintRow(int top, const std::vector<int>& edges, const QStringList& cells, Qt::Alignment alignment);

    const list_contents& m_list;
    QPrinter& m_printer;
    QPainter m_painter;
    QFont m_gridFont;
    QRect m_page;
    QStringList m_titles;
    std::vector<int> m_edges;
    int m_rowHeight = 0;
    int m_rowsPerPage = 0;
    int m_pageCount = 0;
};
