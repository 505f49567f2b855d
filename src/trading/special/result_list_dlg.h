// The window beside a batch page that lists how each order of its batches went: number, time and result. It keeps
// the rows of earlier batches until the user closes it; closing it with 取消 while a batch is sent stops the batch.
#pragma once

#include "trading/controls/trade_dialog.h"

class CQueryListCtrl;

class CResultListDlg : public CTradeDialog {
public:
    explicit CResultListDlg(QWidget* parent);

    // Numbered on from the rows it holds, whatever the number given.
    void AddResult(const QString& number, const QString& time, const QString& text);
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
