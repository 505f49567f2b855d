#include "terminal/grid/columns/group_table.h"

#include "platform/format.h"
#include "terminal/core/common/expression.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/text.h"
#include "terminal/core/securities/stock_table.h"

#include <QRegularExpression>

namespace {

constexpr int kMaxFields = 100;
constexpr size_t kMaxRows = 6000;
constexpr int kMaxCaptionBytes = 40;
constexpr int kMaxWidth = 120;
constexpr int kFormulaDecimals = 2;

QString GetCatalogueValue(const QString& key, const QuoteRow* security)
{
    const catalogue_field* field = LookupCatalogueField(key);
    if (!field || !security)
        return kNoValueText;
    // The list shows dashes for a stock that has not traded, but to a formula its price is 0.
    if (field->id == kLastColumn)
        return FormatCellNumber(security->quote.last, TextForm::Price, kFormulaDecimals);
    return GetColumnCell(field->id, *security, kFormulaDecimals).text;
}

} // namespace

std::optional<group_column> ParseGroupColumn(const QString& definition, int position)
{
    const QStringList parts = definition.split(u'&');
    if (parts.size() != 4)
        return {};
    const QString source = TrimSpaces(parts[0]);
    const QString letter = TrimSpaces(parts[2]);

    group_column column{.caption = LeftGbk(TrimSpaces(parts[1]), kMaxCaptionBytes).replace("%%", "%")};
    if (source.startsWith(u'$')) {
        const catalogue_field* field = LookupCatalogueField(source);
        column.id = field ? field->id : kUnknownColumn;
        column.caption = field ? field->Caption() : "NULL";
    } else {
        const bool isFormula = source.startsWith(u'^');
        column.id = (isFormula ? kFirstFormulaColumn : kFirstDataColumn) + position;
        column.text = source.sliced(isFormula);
    }
    using enum group_column::Format;
    column.format = letter == "F" ? Decimal : letter == "D" ? Integer : Text;
    if (const int width = ParseInt(parts[3]); width >= 0)
        column.width = (width < kMaxWidth ? width : GbkWidth(column.caption)) + 1;
    return column;
}

GroupTable::GroupTable(const GroupSection& section)
{
    ReadHeader(section.lines.value(0), section.firstLine);
    for (const QString& line : section.lines.mid(1)) {
        const QStringList fields = SplitFields(line, kMaxFields, u"|");
        const bool known = !m_codeColumn || GetRowStockIndex(fields) != kNoStock;
        if (!TrimWhitespace(line).isEmpty() && known && m_rows.size() < kMaxRows)
            m_rows.push_back(fields);
    }
}

void GroupTable::ReadHeader(const QString& line, int lineNumber)
{
    const QStringList definitions = SplitFields(line, kMaxFields, u"|");
    if (definitions.isEmpty())
        ShowMessageBox("无配置信息");
    for (int position = 0; position < definitions.size(); ++position) {
        const auto column = ParseGroupColumn(definitions[position], position);
        if (!column) {
            ShowMessageBox(Format("配置文件第%d行数据有错误!", lineNumber));
            return;
        }
        if (column->id == kCodeColumn)
            m_codeColumn = position;
        m_columns.push_back(*column);
    }
}

StockIndex GroupTable::GetRowStockIndex(const QStringList& fields) const
{
    if (!m_codeColumn || *m_codeColumn >= fields.size())
        return kNoStock;
    return g_stockTable->GetIndex(g_stockTable->FindRecordAnyMarket(fields[*m_codeColumn]));
}

StockList GroupTable::Stocks() const
{
    StockList stocks;
    for (size_t row = 0; row < m_rows.size() && !m_columns.empty(); ++row)
        stocks.push_back(GetRowStockIndex(m_rows[row]));
    return stocks;
}

std::optional<QString> GroupTable::GetRowField(int row, int field) const
{
    return field < m_rows[row].size() ? std::optional(m_rows[row][field]) : std::nullopt;
}

QString GroupTable::ResolveDataName(const QString& name, int row) const
{
    for (const group_column& column : m_columns)
        if (column.id >= kFirstDataColumn && column.id < kFirstFormulaColumn && column.text == name)
            return GetRowField(row, column.id - kFirstDataColumn).value_or(QString());
    return name; // it may be a function's
}

std::optional<double> GroupTable::EvaluateFormula(const QString& formula, int row, const QuoteRow* security) const
{
    static const QRegularExpression kOperand(R"([$A-Za-z][^()+\-*/]*)");
    QString expression;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : kOperand.globalMatch(formula)) {
        const QString name = match.captured();
        expression += formula.sliced(copied, match.capturedStart() - copied);
        expression += name.startsWith(u'$') ? GetCatalogueValue(name, security) : ResolveDataName(name, row);
        copied = match.capturedEnd();
    }
    return CExprParser(expression + formula.sliced(copied)).Parse();
}

GroupTable LoadGroupData(int position, int item)
{
    // Preparing may bring another list of groups.
    if (!PrepareGroupData(true) || position >= std::ssize(g_stockGroups) ||
        g_stockGroups[position].type == user_group::kTextType)
        return {};
    const std::vector<GroupSection> sections = ReadGroupSections(g_stockGroups[position]);
    return item >= 0 && item < std::ssize(sections) ? GroupTable(sections[item]) : GroupTable();
}
