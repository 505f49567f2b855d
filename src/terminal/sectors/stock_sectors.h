// Which sectors hold a security.
#pragma once

#include "terminal/core/securities/markets.h"
#include "terminal/workspace/group_data.h"

#include <QDialog>

class QTreeWidget;

// Lists the user's sectors that hold it, and offers to take it out of them.
void ShowStockBlocksDialog(StockIndex stock, QWidget* parent);

// Sectors of every kind, and the rows of the stock groups. It can follow the view in front.
class CStockSectorsDlg : public QDialog {
public:
    explicit CStockSectorsDlg(QWidget* parent);

    void ShowStock(StockIndex stock);

private:
    void FillSectors();
    void FillGroupRows();
    void OpenList(int range, StockIndex stock);

    StockIndex m_stock = kNoStock;
    QTreeWidget* m_sectorList;
    QTreeWidget* m_groupRowList;
    std::vector<group_selection> m_groupRows;
};
