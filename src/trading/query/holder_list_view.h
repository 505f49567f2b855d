// The account's shareholders. A double click makes one the current shareholder.
#pragma once

#include "trading/pages/trade_view.h"

class CQueryListCtrl;
class QLabel;

class CHolderListView : public CTradeView {
public:
    explicit CHolderListView(PageId id);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void Refresh();
    void Fill();
    void ChooseHolder(int row);
    void OnAnswer();

    CQueryListCtrl* m_list;
    QLabel* m_count;
    // What the user has confirmed.
    QString m_holderCode;
    QString m_fundAccount;
};
