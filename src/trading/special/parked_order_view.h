// The pre-set orders of the account, stock or futures by the page: the user deletes them and sends the ticked ones in
// one batch; stock orders are added and changed here, futures orders come from the futures order page and can be
// sent one by one from the panel beside the list, at a price and lots changed there. Where the page is too narrow for
// the panel and every column of the list, the panel shows only while it holds an order. The list mirrors the file;
// each row's key is the index of its record there.
#pragma once

#include "trading/pages/batch_runner.h"
#include "trading/pages/trade_view.h"
#include "trading/special/parked_orders.h"

class CQueryListCtrl;
class QLineEdit;
class QPushButton;
class QWidget;

void RegisterParkedOrderPages();

class CParkedOrderView : public CTradeView {
public:
    explicit CParkedOrderView(PageId id);

    void EnableActions(bool enable) override;
    bool RefreshesOnOpening() const override { return true; }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString Account() const;
    // Whether the account of the list was left while a change waited for its folder: trading ended, or another account
    // took the slot. The page is going away then, and shows nothing more.
    bool AccountLeft() const { return Account() != m_loadedAccount; }
    // Selects the row of that record, or else the first.
    void LoadOrders(std::optional<int> selectedKey = std::nullopt);
    std::vector<int> TickedKeys() const;
    bool MayAct() const;

    void AddOrder();
    void EditSelectedOrder();
    // True when records were deleted.
    bool DeleteTickedOrders();
    void CheckAll(bool checked);
    void SendTickedOrders();
    void SendBatch(std::vector<int> keys);
    void OnAnswer();
    void OnItemDone(int key, bool succeeded);
    void OnBatchFinished(const batch_result& result, int attempts, int unsent);
    // The rows of the batch's accepted orders leave the list, and the others follow their records, once those orders
    // are deleted from the file; while the file still holds them, their rows can no longer be ticked.
    void SetAcceptedAside(bool deleted);
    // Runs the dialog with the answers coming to it, and then to the page again. At each OK the record goes to `save`;
    // the dialog stays as typed while it is not saved, unless the user switched accounts meanwhile, whose file it is
    // not. Whether it was saved.
    bool RunEditDialog(const std::optional<parked_order>& stored, const std::function<bool(const parked_order&)>& save);
    // The state of each record's order, in the file and on its row.
    ParkedState StateOf(int key) const;
    // Writes what became of a claimed order into its record, and shows it; false when the file could not take it.
    bool MarkState(int key, ParkedState state);
    // What the centre's answer says, shown even where the file keeps the record as of unknown fate.
    void RecordFate(int key, ParkedState fate);
    void ShowState(int key, ParkedState state);
    // Takes the record as the file holds it now, where it is still the same order, and shows its state.
    template <typename Record>
    void TakeStored(int key, const std::optional<Record>& stored);
    // How an order of a record fared at its mark, before it could go out.
    enum class Marking { Sent, NotSent, ChangedElsewhere, Unmarked };
    // Sends the order of that record once its record is marked as of unknown fate, which only a record that is still
    // as the page read it and not sent can be.
    Marking SendMarked(int key, const std::function<bool()>& send);
    ParkedWrite DeleteRecords(const std::vector<int>& keys);
    // The batch's accepted orders, each found as its claim left it.
    ParkedWrite DeleteAccepted();
    // Tells that another window changed what the page was to act on, and shows the file.
    void TellChangedElsewhere(const QString& text);
    bool Futures() const { return m_kind == ParkedKind::Futures; }
    int RecordCount() const { return int(Futures() ? m_futures.size() : m_records.size()); }
    bool SameAccount(int slot, const QString& fundAccount) const;

    QWidget* MakePanel();
    // The panel beside the list, or out of its way while it is empty and both would not fit.
    void PlacePanel();
    void ShowInPanel();
    void ClearPanel();
    void SendPanelOrder();
    void DeletePanelOrder();
    void OnPanelAnswer(const trade_answer& answer);

    const ParkedKind m_kind;
    CQueryListCtrl* const m_list;
    std::vector<QPushButton*> m_actions;
    std::vector<parked_order> m_records;         // the whole file, as last loaded
    std::vector<futures_parked_order> m_futures; // the same for futures
    QWidget* m_panel = nullptr;
    std::vector<QLineEdit*> m_panelTexts; // seat, trading code, contract, hedge, direction, open/close
    QLineEdit* m_panelPrice = nullptr;
    QLineEdit* m_panelLots = nullptr;
    int m_panelKey = -1;             // the record that the panel shows
    std::optional<int> m_panelOrder; // the open/close of the panel's order under way
    QString m_loadedAccount;

    int m_panelSending = -1; // the record of the panel's order under way

    CBatchRunner m_batch;
    std::vector<int> m_accepted;                 // the keys of the batch's accepted orders
    int m_unknown = 0;                           // the batch's orders that went out without an answer
    int m_changedElsewhere = 0;                  // the batch's orders that another window had changed
    std::optional<ParkedState> m_elsewhereState; // and the state it left the last one in, when the same order
    int m_unmarked = 0;                          // the batch's orders whose mark the file did not take
    QString m_unmarkedReason;
    bool m_itemHeld = false;                      // the last item did not go out, for what the file held
    ParkedState m_itemFate = ParkedState::Unsent; // what the last answer, or its absence, said of its order
    bool m_stateUnwritable = false;               // the file took no mark: nothing more goes out
    bool m_asking = false;                        // a question or a dialog is open
};
