// Plain lists with columns, whose rows each stand for one number: a stock index, or a position in a table.
#pragma once

#include "terminal/controls/lists/drag_list.h"
#include "terminal/core/securities/markets.h"

#include <QIcon>

class QPushButton;

// Named "list". The column `wide` takes the room that the others leave. Without headers, one column and no header.
QTreeWidget* MakeList(const QStringList& headers = {}, int wide = 0);
// Likewise, of securities that the user can drag onto a chart.
QTreeWidget* MakeStockList(const QStringList& headers = {"股票代码", "股票名称"});

// Lines between the rows and between the columns, as a report list has them.
void ShowGridLines(QTreeView& list);
QColor GridLineColor(const QTreeView& list);

QTreeWidgetItem* AddRow(QTreeWidget& list, const QIcon& icon, const QStringList& texts, int value);
// With the security's code and name.
QTreeWidgetItem* AddStockRow(QTreeWidget& list, StockIndex stock);
int RowValue(const QTreeWidgetItem& row);
// Top to bottom.
std::vector<int> RowValues(QTreeWidget& list,
                           QTreeWidgetItemIterator::IteratorFlag which = QTreeWidgetItemIterator::All);

void SetTicked(QTreeWidgetItem& row, bool ticked);
bool IsTicked(const QTreeWidgetItem& row);
// "全选中" or "全不选".
QPushButton* MakeTickAllButton(QTreeWidget* list, bool ticked);
