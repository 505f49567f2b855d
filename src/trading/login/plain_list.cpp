#include "trading/login/plain_list.h"

#include "trading/session/settings/trade_settings.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

class PaddedCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(18, 4);
    }
};

} // namespace

PlainList::PlainList(const QStringList& titles, QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("list");
    setHeaderLabels(titles);
    setItemDelegate(new PaddedCells(this));
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    QPalette colors = palette();
    colors.setColor(QPalette::Base, g_tradeColors.listBackground);
    colors.setColor(QPalette::Text, Qt::blue);
    colors.setColor(QPalette::ButtonText, g_tradeColors.headerText);
    if (g_tradeColors.headerBackground.isValid())
        colors.setColor(QPalette::Button, g_tradeColors.headerBackground);
    setPalette(colors);
}

QTreeWidgetItem* PlainList::AddRow(const QStringList& cells)
{
    auto* row = new QTreeWidgetItem(this, cells);
    for (int column = 0; column < cells.size(); ++column)
        row->setTextAlignment(column, Qt::AlignCenter);
    return row;
}

std::vector<QTreeWidgetItem*> PlainList::Rows() const
{
    std::vector<QTreeWidgetItem*> rows;
    rows.reserve(topLevelItemCount());
    for (int i = 0; i < topLevelItemCount(); ++i)
        rows.push_back(topLevelItem(i));
    return rows;
}
