#include "terminal/info/info_list.h"

#include "terminal/controls/lists/spirit_keys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSortFilterProxyModel>

class CInfoList::Model : public QAbstractTableModel {
public:
    static constexpr int kSortRole = Qt::UserRole;

    std::vector<info_list_column> columns;
    std::vector<std::vector<info_list_cell>> rows;
    std::vector<int> rowData;
    QColor firstColumn;

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(columns.size()); }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= int(columns.size()))
            return {};
        return QString(columns[size_t(section)].caption).replace(u'&', u'\n').trimmed();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const info_list_cell& cell = rows[size_t(index.row())][size_t(index.column())];
        const info_list_column& column = columns[size_t(index.column())];
        if (role == Qt::ForegroundRole)
            return index.column() == 0 && firstColumn.isValid() ? QVariant(firstColumn) : QVariant();
        if (role == Qt::TextAlignmentRole)
            return int((column.type == info_list_column::Type::Text ? Qt::AlignLeft : Qt::AlignRight) |
                       Qt::AlignVCenter);
        if (role == kSortRole) {
            if (const auto* text = std::get_if<QString>(&cell))
                return *text;
            if (const auto* number = std::get_if<double>(&cell))
                return *number;
            if (const auto* date = std::get_if<int>(&cell))
                return *date;
            return column.type == info_list_column::Type::Text ? QVariant(QString()) : QVariant(-1e300);
        }
        if (role != Qt::DisplayRole)
            return {};
        if (const auto* text = std::get_if<QString>(&cell))
            return *text;
        if (const auto* number = std::get_if<double>(&cell))
            return QString::number(*number, 'f', column.decimals);
        if (const auto* date = std::get_if<int>(&cell))
            return *date > 0 ? QString::number(*date) : QString();
        return QString();
    }

    void SetColumns(std::vector<info_list_column> newColumns)
    {
        beginResetModel();
        columns = std::move(newColumns);
        rows.clear();
        rowData.clear();
        endResetModel();
    }

    void Reset(std::vector<std::vector<info_list_cell>> newRows, std::vector<int> newData)
    {
        beginResetModel();
        rows = std::move(newRows);
        rowData = std::move(newData);
        for (std::vector<info_list_cell>& row : rows)
            row.resize(columns.size());
        endResetModel();
    }
};

CInfoList::CInfoList(QWidget* parent)
    : QTableView(parent), m_model(new Model), m_sorted(new QSortFilterProxyModel(this))
{
    setObjectName("list");
    m_model->setParent(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(Model::kSortRole);
    setModel(m_sorted);
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { emit RowSelected(); });
    connect(this, &QAbstractItemView::activated, this, [this] { emit RowActivated(); });
}

// Letters and digits open the keyboard spirit of the window around, not a search among the rows.
void CInfoList::keyPressEvent(QKeyEvent* event)
{
    if (IsSpiritKey(*event))
        return event->ignore();
    QTableView::keyPressEvent(event);
}

void CInfoList::SetColumns(std::vector<info_list_column> columns)
{
    m_model->SetColumns(std::move(columns));
}

void CInfoList::SetFirstColumnColour(const QColor& colour)
{
    m_model->firstColumn = colour;
    viewport()->update();
}

void CInfoList::SetRows(std::vector<std::vector<info_list_cell>> rows, std::vector<int> rowData)
{
    m_model->Reset(std::move(rows), std::move(rowData));
    resizeColumnsToContents();
}

int CInfoList::RowCount() const
{
    return int(m_model->rows.size());
}

std::optional<int> CInfoList::SelectedRowData() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return m_model->rowData[size_t(m_sorted->mapToSource(current).row())];
}

QStringList CInfoList::RowTexts(int row) const
{
    QStringList texts;
    for (int column = 0; column < m_sorted->columnCount(); ++column)
        texts << m_sorted->index(row, column).data().toString();
    return texts;
}

int CInfoList::SelectedRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void CInfoList::SelectRow(int row)
{
    if (row >= 0 && row < m_sorted->rowCount())
        setCurrentIndex(m_sorted->index(row, 0));
}
