// The account's Shanghai A-share shareholders that are not yet designated to the firm. The user ticks some, and
// each is designated by an order for the special code, one after the other.
#pragma once

#include "trading/pages/batch_runner.h"
#include "trading/pages/trade_view.h"

class CQueryListCtrl;
class QPushButton;

void RegisterDesignatedTradePages();

class CDesignatedTradeView : public CTradeView {
public:
    explicit CDesignatedTradeView(PageId id);

    void EnableActions(bool enable) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void FillList();
    void CheckAll(bool checked);
    void DesignateRow(int row);
    void Designate();
    void OnItemDone(int row, bool succeeded);
    void OnBatchFinished(const batch_result& result, int attempts, int unsent);

    CQueryListCtrl* const m_list;
    std::vector<QPushButton*> m_actions;
    CBatchRunner m_batch;
    bool m_asking = false;
};
