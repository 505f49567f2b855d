#include "trading/controls/list/list_export.h"

#include "platform/gbk.h"

#include <QRegularExpression>

namespace {

constexpr int kRuleLength = 103;
constexpr int kColumnGap = 8;

QString OnOneLine(QString text)
{
    return text.replace('\t', ' ').replace('\r', ' ').replace('\n', ' ');
}

// The titles, then the rows.
std::vector<QStringList> TableOf(const list_contents& list)
{
    std::vector<QStringList> table(list.rows.size() + 1);
    for (int column = 0; column < std::ssize(list.columns); ++column) {
        table[0] << OnOneLine(list.columns[column].title).trimmed();
        for (size_t row = 0; row < list.rows.size(); ++row)
            table[row + 1] << OnOneLine(list.rows[row].cells.value(column)).trimmed();
    }
    return table;
}

QString TextCell(QString text)
{
    return "=\"" + text.replace('"', "\"\"") + "\"\t";
}

bool IsPlain(const QString& text)
{
    static const QRegularExpression number(R"(^([-+]?(\d+\.?\d*|\.\d+))?$)");
    return number.match(text).hasMatch();
}

QStringList ExcelMoneyLines(const std::vector<money_line>& money)
{
    QString titles;
    QStringList lines;
    for (const money_line& line : money) {
        titles = TextCell("币种");
        lines << TextCell(line.currency);
        for (const auto& [label, value] : line.amounts) {
            if (label != kInTransitLabel) {
                titles += TextCell(label);
                lines.last() += TextCell(line.Field(value));
            }
        }
    }
    return money.empty() ? lines : QStringList(titles) << lines << QString();
}

} // namespace

QStringList ExportText(const list_contents& list)
{
    QStringList lines;
    for (const money_line& line : list.money)
        lines << line.Text();
    if (!list.money.empty())
        lines << QString(kRuleLength, '-') << QString();

    const std::vector<QStringList> table = TableOf(list);
    std::vector<int> widths(list.columns.size());
    for (const QStringList& cells : table)
        for (int column = 0; column < cells.size(); ++column)
            widths[column] = std::max(widths[column], GbkWidth(cells[column]));
    for (const QStringList& cells : table) {
        QString& line = lines.emplace_back();
        for (int column = 0; column < cells.size(); ++column)
            line += cells[column] + QString(widths[column] + kColumnGap - GbkWidth(cells[column]), ' ');
    }
    return lines;
}

QStringList ExportExcel(const list_contents& list)
{
    QStringList lines = ExcelMoneyLines(list.money);
    for (bool titles = true; const QStringList& cells : TableOf(list)) {
        QString& line = lines.emplace_back();
        for (int column = 0; column < cells.size(); ++column) {
            const bool plain = !titles && list.columns[column].mark != ColumnMark::Text && IsPlain(cells[column]);
            line += plain ? cells[column] + '\t' : TextCell(cells[column]);
        }
        titles = false;
    }
    return lines;
}
