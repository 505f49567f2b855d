// The one page behind every query, and behind the lists from which orders are cancelled. query_view.cpp builds it,
// query_view_answers.cpp fetches and shows the lines, and query_view_actions.cpp acts on them.
#pragma once

#include "platform/clock_timer.h"
#include "trading/pages/batch_runner.h"
#include "trading/pages/paged_query.h"
#include "trading/pages/trade_view.h"
#include "trading/query/query_rows.h"
#include "trading/session/requests/query_requests.h"

class CQueryInputs;
class CQueryListCtrl;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;

class CQueryView : public CTradeView {
public:
    explicit CQueryView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnOpening(const order_input&) override;
    void OnLeaving() override;
    bool RefreshesOnOpening() const override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A copy of what the user has confirmed: the list may change while the batch runs.
    struct chosen_row {
        int64_t key = 0;
        WtLine line;
        int giveUpQuantity = 0;
    };

    void SetUpList();
    void LayOutWithMoney();
    void LayOutWithInputs();
    // Its action runs only while the page may act.
    QPushButton* AddButton(QBoxLayout& place, const QString& text, const QString& name, std::function<void()> action);
    std::function<void()> WhenFree(std::function<void()> action);
    bool MayAct() const;
    void ChooseSummary();
    void TogglePortfolioSummary();

    // As the user asks: a list that comes back empty says so.
    void Query();
    // As the page asks by itself, when it opens or after its own actions.
    void Requery();
    void RunQuery(bool byUser);
    void QueryFundList();
    void QueryAccountExtras();
    void Load(const CPagedQuery::Request& request);
    void ScheduleRefresh();
    void OnAnswer();
    void OnRequestEnded();
    void StopLoading();
    void OnLoaded(const CPagedQuery::Outcome& outcome);
    void OnFunds(const trade_answer& answer);
    void ShowAccountExtras();
    void ShowList();
    void ShowMoney(const std::optional<CWtCommon>& funds);
    void EndWith(const QString& message);

    // Null for row -1, for a summary row, and while another answer is coming in.
    const WtLine* LineOf(int row) const;
    const WtLine* SelectedLine() const;
    void RunRowAction();
    void CancelRows();
    bool SendCancel(const chosen_row& row) const;
    void OnCancelsFinished(const batch_result& result);
    void EditCell(int row, int column);
    void EditSelectedCost();
    void OnCellEdited(int64_t key, int column, const QString& text);
    void ChangeCost(const WtLine& position, double price);
    void OnCostChanged(const trade_answer& answer);
    order_input SelectedHolding() const;
    void ShowDetails();
    void ShowRelatedNews();
    void ShowInHost();
    void ApplyDetailKey(trade_query& query) const;

    const query_traits m_traits;
    const query_columns m_columns;
    CQueryInputs* m_inputs;
    CQueryListCtrl* m_list;
    QLabel* m_count;
    QGridLayout* m_money = nullptr;
    std::vector<QPushButton*> m_buttons;
    std::vector<QPushButton*> m_buttonsForRows; // off while the list is empty
    QPushButton* m_summaryButton = nullptr;

    CPagedQuery m_loader;
    CBatchRunner m_batch;
    ClockTimer m_refreshTimer;
    summary_settings m_summary;
    QString m_account; // whose lines these are
    trade_query m_query;
    bool m_upToDate = false;                   // the list is m_query's whole answer
    bool m_answered = false;                   // since the reset: until then an empty list was never asked
    bool m_askedByUser = true;                 // of the query under way
    std::optional<QString> m_errorBeforeFunds; // while the funds are awaited; empty when the holdings came
    std::optional<CWtCommon> m_funds;          // the money lines' last answer
};
