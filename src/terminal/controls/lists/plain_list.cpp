#include "terminal/controls/lists/plain_list.h"

#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/securities/stock_table.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

QTreeWidget* SetUp(QTreeWidget* list, const QStringList& headers, int wide)
{
    list->setObjectName("list");
    list->setHeaderLabels(headers.isEmpty() ? QStringList{""} : headers);
    list->setHeaderHidden(headers.isEmpty());
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->header()->setStretchLastSection(false);
    list->header()->setMinimumSectionSize(48);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(wide, QHeaderView::Stretch);
    return list;
}

// Draws each cell as the list would, then its right and bottom edges.
class GridCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const auto& list = *static_cast<const QTreeView*>(parent());
        painter->save();
        painter->setPen(GridLineColor(list));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(1, 1); // room for the lines
    }
};

} // namespace

void ShowGridLines(QTreeView& list)
{
    list.setItemDelegate(new GridCells(&list));
}

QColor GridLineColor(const QTreeView& list)
{
    QStyleOption option;
    option.initFrom(&list);
    return QColor::fromRgba(QRgb(list.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &list)));
}

QTreeWidget* MakeList(const QStringList& headers, int wide)
{
    return SetUp(new QTreeWidget, headers, wide);
}

QTreeWidget* MakeStockList(const QStringList& headers)
{
    return SetUp(new CDragListCtrl, headers, headers.size() > 1);
}

QTreeWidgetItem* AddRow(QTreeWidget& list, const QIcon& icon, const QStringList& texts, int value)
{
    auto* row = new QTreeWidgetItem(texts);
    if (!icon.isNull())
        row->setIcon(0, icon);
    row->setData(0, kRowDataRole, value);
    list.addTopLevelItem(row);
    return row;
}

QTreeWidgetItem* AddStockRow(QTreeWidget& list, StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    return AddRow(list, {}, record ? QStringList{record->Code(), record->Name()} : QStringList(), stock);
}

int RowValue(const QTreeWidgetItem& row)
{
    return CDragListCtrl::RowData(row);
}

std::vector<int> RowValues(QTreeWidget& list, QTreeWidgetItemIterator::IteratorFlag which)
{
    std::vector<int> values;
    for (QTreeWidgetItemIterator row(&list, which); *row; ++row)
        values.push_back(RowValue(**row));
    return values;
}

void SetTicked(QTreeWidgetItem& row, bool ticked)
{
    row.setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

bool IsTicked(const QTreeWidgetItem& row)
{
    return row.checkState(0) == Qt::Checked;
}

QPushButton* MakeTickAllButton(QTreeWidget* list, bool ticked)
{
    return MakeButton(ticked ? "全选中" : "全不选", list, [list, ticked] {
        for (QTreeWidgetItemIterator row(list); *row; ++row)
            SetTicked(**row, ticked);
    });
}
