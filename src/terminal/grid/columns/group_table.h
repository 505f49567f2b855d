// One sub-list of a stock group. Its header line defines its own columns, and the lines after it are its rows:
//
//     $ZQDM&代码&S&7|JZC&每股净资产&F&11|^$ZJCJ/JZC&市净率&F&9
//     600000|4.31|
#pragma once

#include "terminal/grid/columns/builtin_columns.h"
#include "terminal/workspace/group_data.h"

struct group_column {
    enum class Format { Text, Decimal, Integer };

    int id = kUnknownColumn;
    QString caption;
    int width = 9; // in characters
    Format format = Format::Text;
    QString text; // the name by which formulas know a data column, or a formula
};

// "source&caption&format&width". Nothing unless it has just those four parts.
std::optional<group_column> ParseGroupColumn(const QString& definition, int position);

class GroupTable {
public:
    GroupTable() = default;
    // Tells the user of a fault in the header, and keeps the columns before it. Leaves out unknown securities.
    explicit GroupTable(const GroupSection& section);

    std::vector<group_column>& Columns() { return m_columns; }
    const std::vector<group_column>& Columns() const { return m_columns; }
    // One for each row; kNoStock throughout without a code column.
    StockList Stocks() const;

    // Nothing when the row has fewer fields.
    std::optional<QString> GetRowField(int row, int field) const;
    // Over the texts that the fields show. Nothing when that gives no number. `security` may be null.
    std::optional<double> EvaluateFormula(const QString& formula, int row, const QuoteRow* security) const;

private:
    void ReadHeader(const QString& line, int lineNumber);
    StockIndex GetRowStockIndex(const QStringList& fields) const;
    QString ResolveDataName(const QString& name, int row) const;

    std::vector<group_column> m_columns;
    std::vector<QStringList> m_rows;
    std::optional<int> m_codeColumn;
};

// Empty when the user may not see it, and when the group has no such data.
GroupTable LoadGroupData(int position, int item);
