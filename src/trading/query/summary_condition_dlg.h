// Asks by which columns a query's rows are to be summed up.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/query/query_rows.h"

class CQueryListCtrl;
class QCheckBox;

class CSummaryConditionDlg : public CTradeDialog {
public:
    CSummaryConditionDlg(const query_columns& columns, const summary_settings& current, QWidget* parent);

    summary_settings Settings() const;

private:
    const query_columns m_columns;
    CQueryListCtrl* m_list;
    QCheckBox* m_summaryOnly;
};
