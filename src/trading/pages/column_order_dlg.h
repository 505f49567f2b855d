// Lets the user reorder the columns of a query's lists. It saves the order itself, for the next login.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/pages/list_columns.h"

class QListWidget;

class CColumnOrderDlg : public CTradeDialog {
public:
    CColumnOrderDlg(StructId query, QWidget* parent);

    void accept() override;

private:
    void Load();
    void Move(int steps);
    void Restore();
    bool Save(const query_columns& columns);

    const StructId m_query;
    QListWidget* m_list;
};
