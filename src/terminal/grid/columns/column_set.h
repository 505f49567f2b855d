// The columns of one quote list. Painting, sorting, the statistics and the export all take their values from here.
#pragma once

#include "terminal/core/settings/column_files.h"
#include "terminal/grid/columns/group_table.h"
#include "terminal/grid/engine/row_order.h"
#include "terminal/workspace/list_window.h"

// A column is named by its position. The order and the widths of built-in lists are the settings', shared by all.
class ColumnSet {
public:
    ColumnSet() { ShowEachOnce(); }
    // Those that suit the list and the stocks in it.
    ColumnSet(ListId list, const StockList& stocks);
    explicit ColumnSet(GroupTable group) : m_ids(nullptr), m_group(std::move(group)) {}

    int Count() const { return int(m_ids ? m_shown.size() : m_group.Columns().size()); }
    int IdAt(int column) const { return m_ids ? (*m_ids)[m_shown[column]] : m_group.Columns()[column].id; }
    std::optional<int> Find(int id) const;
    bool IsFutures() const { return m_ids == &g_gridColumnLists.dsSet3; }
    bool IsHongKong() const { return m_ids == &g_gridColumnLists.dsSet2; }
    const GroupTable& Group() const { return m_group; }

    GridColumn Describe(int column, int charWidth) const;
    void SetWidth(int column, int characters);
    // Not for a group.
    void Swap(int first, int second);

    // After new quotes have come.
    void UpdateContext() { m_context = ColumnContext::Now(m_context.marksOwnStocks); }
    GridCell GetCell(const GridRow& row, int column) const;
    QString GetExportText(const GridRow& row, int column) const;
    Quantity GetValue(const GridRow& row, int column) const;
    // Words for a column that has no numbers.
    CellStyle GetStyle(int column) const;
    // Unsorted, by stock index.
    void Sort(GridRows& rows, GridSort sort) const;

private:
    std::optional<QuoteRow> SecurityOf(const GridRow& row) const;
    // A list may name a column twice, as the futures' default does; it is shown once, where it first stands.
    void ShowEachOnce();

    ColumnList* m_ids = &g_gridColumnLists.initial; // null for a group
    std::vector<int> m_shown;                       // the positions in *m_ids of the columns shown
    GroupTable m_group;
    std::array<float, 2> m_fixedWidths{7, 10}; // of the code and the name
    ColumnContext m_context;
};
