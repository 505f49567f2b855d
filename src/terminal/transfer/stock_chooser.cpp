#include "terminal/transfer/stock_chooser.h"

#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/pickers/select_stock_dialog.h"

#include <QSet>

StockChooser::StockChooser() : m_list(MakeStockList()), m_buttons(new QWidget)
{
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins({});
    buttons->addWidget(MakeButton("添加股票", this, &StockChooser::Add));
    buttons->addWidget(
        MakeButton("移去股票", this, [this] { SetStocks(RowValues(*m_list, QTreeWidgetItemIterator::Unselected)); }));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->addWidget(m_list);
    column->addWidget(m_buttons);
    setFixedWidth(220);
}

StockList StockChooser::Stocks() const
{
    return RowValues(*m_list);
}

void StockChooser::SetStocks(const StockList& stocks)
{
    m_list->clear();
    for (const StockIndex stock : stocks)
        AddStockRow(*m_list, stock);
}

void StockChooser::Add()
{
    CSelectStockDlg dialog({.offerDsMarkets = false}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const StockList stocks = Stocks();
    const QSet<StockIndex> listed(stocks.begin(), stocks.end());
    for (const StockIndex stock : dialog.Stocks())
        if (stock < DS_INDEX_BASE && !listed.contains(stock))
            AddStockRow(*m_list, stock);
}
