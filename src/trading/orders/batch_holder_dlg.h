// The dialog in which the user picks the shareholders of a batch order and spreads its total over them.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/orders/batch_order.h"

class CColorLabel;
class CQueryListCtrl;

struct batch_holder_terms {
    order_security security;
    int total = 0; // in the security's unit
    int lot = 100; // the step of the quick allocation
    QString maxText;
    bool isBuy = true;
    bool isRepo = false;
};

// Lists the current account's shareholders of the security's market; for a sale only those that hold it. All are
// checked, with the total spread over them, when it opens.
class CBatchHolderSelectDlg : public CTradeDialog {
public:
    CBatchHolderSelectDlg(const batch_holder_terms& terms, QWidget* parent);

    // After an accepted run: the checked rows with a quantity, in list order.
    const batch_selection& Selection() const { return m_selection; }
    int Allotted() const { return m_allotted; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum Column { Code, Share, Ratio, Name, Fifth };

    void FillRows();
    void CheckAll(bool checked);
    // The buttons: nothing where every row is already so, and what was typed stays.
    void CheckAllUnlessSo(bool checked);
    void QuickAllocate();
    void OnCellClicked(int row, int column);
    void OnCellEdited(qint64 key, int column, const QString& text);
    void Accept();

    int ShareOf(int row) const;
    // What a sale can take from that row; nothing for a buy.
    std::optional<int> CapOf(int row) const;
    // The part of the total that no row but this one has.
    int PoolFor(int row) const;
    void ShowShare(int row, int share);

    const batch_holder_terms m_terms;
    CQueryListCtrl* const m_list;
    bool m_opened = false;
    batch_selection m_selection;
    int m_allotted = 0;
};
