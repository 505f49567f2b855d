// The window beside a batch page that lists how each order of its batches went: number, the order's security, price
// and quantity, time and result. It keeps
// the rows of earlier batches until the user closes it; closing it with 取消 while a batch is sent stops the batch.
#pragma once

#include "trading/controls/trade_dialog.h"

class CQueryListCtrl;

// What an order of the batch bought or sold, as it was sent.
struct result_order {
    QString code;
    QString price;
    QString quantity;
};

class CResultListDlg : public CTradeDialog {
public:
    explicit CResultListDlg(QWidget* parent);

    // Numbered on from the rows it holds, whatever the number given.
    void AddResult(const QString& number, const result_order& order, const QString& time, const QString& text);
    int RowCount() const;
    bool IsCancelled() const { return m_cancelled; }
    // At the start of a sending.
    void ClearCancelled() { m_cancelled = false; }

protected:
    void accept() override;
    void reject() override;

private:
    CQueryListCtrl* const m_list;
    bool m_cancelled = false;
};
