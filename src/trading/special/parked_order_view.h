// The stock pre-set orders of the account: the user adds, changes and deletes them, and sends the ticked ones in one
// batch. The list mirrors the file; each row's key is the index of its record there.
#pragma once

#include "trading/pages/batch_runner.h"
#include "trading/pages/trade_view.h"
#include "trading/special/parked_orders.h"

class CQueryListCtrl;
class QPushButton;

void RegisterParkedOrderPages();

class CParkedOrderView : public CTradeView {
public:
    explicit CParkedOrderView(PageId id);

    void EnableActions(bool enable) override;
    bool RefreshesOnOpening() const override { return true; }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    QString Account() const;
    // Selects the row of that record, or else the first.
    void LoadOrders(std::optional<int> selectedKey = std::nullopt);
    std::vector<int> TickedKeys() const;
    bool MayAct() const;

    void AddOrder();
    void EditSelectedOrder();
    void DeleteTickedOrders();
    void CheckAll(bool checked);
    void SendTickedOrders();
    void SendBatch(std::vector<int> keys);
    void OnAnswer();
    void OnItemDone(int key, bool succeeded);
    void OnBatchFinished(const batch_result& result, int attempts, int unsent);
    // Runs the dialog with the answers coming to it, and then to the page again. Nothing when it was cancelled.
    std::optional<parked_order> RunEditDialog(const std::optional<parked_order>& stored);

    CQueryListCtrl* const m_list;
    std::vector<QPushButton*> m_actions;
    std::vector<parked_order> m_records; // the whole file, as last loaded
    QString m_loadedAccount;

    CBatchRunner m_batch;
    std::vector<int> m_accepted; // the keys of the batch's accepted orders
    bool m_asking = false;       // a question or a dialog is open
};
