#include "trading/pages/list_columns.h"

#include "platform/profile.h"
#include "trading/session/trade_session.h"

namespace {

constexpr char kSection[] = "LIST";
constexpr int kMaxColumns = 30;
constexpr int kMaxTitleWidth = 25;
constexpr int kGiveUpColumn = 3;

Profile LayoutFile()
{
    return Profile(ListLayoutPath(CurrentSession().account));
}

// "2|140:证券代码|141:证券名称|"
query_columns SavedLayout(StructId query)
{
    const QStringList parts = LayoutFile().Text(kSection, QString::number(int(query))).split('|');
    query_columns columns;
    for (const QString& part : parts.mid(1, std::max(ParseInt(parts[0]), 0)))
        columns.push_back({FieldId(ParseInt(part)), part.section(':', 1, 1)});
    return columns;
}

bool IsWealthQuery(StructId query)
{
    return query >= StructId::WealthShares && query <= StructId::TodayWealthOrders;
}

ColumnMark MarkOf(FieldType type)
{
    if (type >= FieldType::Price && type <= FieldType::Ratio)
        return ColumnMark::Number;
    const bool text = type == FieldType::Text || (type >= FieldType::Date && type <= FieldType::Account);
    return text ? ColumnMark::Text : ColumnMark::Integer;
}

} // namespace

query_columns DefaultColumns(StructId query)
{
    const CWtDict& dictionary = CurrentSession().tradeDict;
    query_columns columns;
    for (const FieldId id : dictionary.GetFieldIDs(AnswerOf(query))) {
        const tagFIELDINFO& field = *dictionary.GetFieldInfo(id);
        QString title = LeftGbk(field.title, kMaxTitleWidth);
        if (IsWealthQuery(query))
            title.replace("基金帐户", "理财帐户").replace("基金", "产品");
        if (!field.hidden && id != FieldId::GiveUpQuantity)
            columns.push_back({id, title});
    }
    return columns;
}

query_columns BuildColumns(StructId query)
{
    const query_columns saved = SavedLayout(query);
    query_columns unplaced = DefaultColumns(query);
    query_columns columns;
    for (const query_column& entry : saved)
        if (std::erase_if(unplaced, [&](const query_column& column) { return column.id == entry.id; }) > 0)
            columns.push_back(entry);
    columns.insert(columns.end(), unplaced.begin(), unplaced.end());
    if (query == StructId::Allotments)
        columns.insert(columns.begin() + std::min(kGiveUpColumn, int(columns.size())),
                       {FieldId::GiveUpQuantity, "放弃数量"});
    columns.resize(std::min<size_t>(columns.size(), kMaxColumns));
    if (!saved.empty() && saved != columns)
        SaveListLayout(query, columns);
    return columns;
}

bool SaveListLayout(StructId query, const query_columns& columns)
{
    QString value = columns.empty() ? QString() : Format("%ld|", columns.size());
    for (query_column column : columns)
        value += Format("%ld:%s|", column.id, column.title.remove('|').remove(':'));
    Profile file = LayoutFile();
    file.SetText(kSection, QString::number(int(query)), value);
    return file.Save();
}

std::vector<list_column> ListColumnsOf(const query_columns& columns)
{
    std::vector<list_column> shown;
    for (const auto& [id, title] : columns) {
        const tagFIELDINFO* field = CurrentSession().tradeDict.GetFieldInfo(id);
        shown.push_back(field ? list_column{title, MarkOf(field->type), field->alignment}
                              : list_column{title, ColumnMark::Integer});
    }
    return shown;
}

QStringList CellsOf(const WtLine& line, const query_columns& columns)
{
    QStringList cells;
    for (const query_column& column : columns) {
        const FieldId id = column.id == FieldId::GiveUpQuantity ? FieldId::AllottedQuantity : column.id;
        cells << GetFieldValueText(id, line.GetItemValueFromID(id));
    }
    return cells;
}

int ColumnOf(FieldId id, const query_columns& columns)
{
    const auto found = std::ranges::find(columns, id, &query_column::id);
    return found == columns.end() ? -1 : int(found - columns.begin());
}
