// The pages of open-end funds and wealth products: subscription, purchase, redemption, dividend method, conversion,
// their bookings, and joining or leaving a wealth product. One page object for each id; its fund_mode says the rest.
//
// A code brings the fund's name, net value and the funds or shares for it; the list on the right holds the funds on
// offer or the account's holdings, and a double click takes a code from it. An order is confirmed and sent once by
// COrderSender. A wealth product whose company wants its agreement signed first asks whether it is; if not, the
// installation's lcxy.txt must be read and accepted before anything is sent. A subscription or purchase that chooses
// a dividend method sets it once the order is accepted, and tells both results at once.
#pragma once

#include "trading/orders/order_sender.h"
#include "trading/pages/paged_query.h"
#include "trading/pages/trade_view.h"
#include "trading/services/fund_orders.h"

class COrderForm;
class CQueryListCtrl;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;

class CFundTradeView : public CTradeView {
public:
    explicit CFundTradeView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnOpening(const order_input& input) override;
    void OnLeaving() override;
    bool RefreshesOnOpening() const override { return true; }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the page waits for, besides an order.
    enum class Awaited { Nothing, FundInfo, CurrentMethod, List, Agreement, Dividend };

    void LayOut();
    void ConnectInputs();
    // The mode's inputs that are shown, in the order in which the keys go through them.
    std::vector<QWidget*> Inputs() const;
    bool OnKey(QObject* input, int key);

    void OnCodeEdited();
    void ConfirmCode();
    void QueryFund();
    void ShowFundInfo(const trade_answer& answer);
    void ShowCurrentMethod(const trade_answer& answer);

    void Refresh();
    void StartList(CPagedQuery& query, StructId list);
    void OnListAnswer(const trade_answer& answer);
    void FillList();
    void TakeRow(int row);
    void BuildConversionList();

    void SubmitOrder();
    void RefuseField(const fund_refusal& refusal);
    fund_ticket MakeTicket(const QString& warning) const;
    bool StartAgreement();
    void OnAgreementAnswer(const trade_answer& answer);
    bool FollowWithDividend(const QString& accepted);
    void OnDividendAnswer(const trade_answer& answer);
    void OnOrderFinished(COrderSender::Outcome outcome);
    void EndOrder(bool accepted);

    void OnAnswer();
    void OnRequestEnded();
    void Wait(Awaited awaited);
    void EndWait();
    // What was held back while the page waited.
    void RunWanted();

    const fund_mode& m_mode;
    const fund_page_options m_options;
    COrderForm* const m_form;
    QLabel* const m_netValue;
    QLabel* m_netValueCaption = nullptr;
    QLabel* m_fundsCaption = nullptr;
    QLineEdit* const m_target;
    QComboBox* const m_method;
    QLineEdit* const m_recommender;
    QComboBox* const m_largeRedemption;
    QDateEdit* const m_date;
    QLabel* const m_conversionCaption;
    QListWidget* const m_conversionList;
    CQueryListCtrl* const m_list;
    COrderSender m_sender;
    CPagedQuery m_listQuery;
    CPagedQuery m_referenceQuery; // of the funds that a conversion may go into

    shareholder m_holder;
    QString m_company;
    QString m_queriedCode; // whose information is shown
    bool m_agreementRequired = false;
    QDate m_resetDate;
    Awaited m_awaited = Awaited::Nothing;
    bool m_refreshWanted = false;
    bool m_queryWanted = false;
    bool m_agreementAsked = false; // else signed
    bool m_ordering = false;       // from the button to the order's last answer
    fund_ticket m_ticket;          // of the order under way
    QString m_resultText;          // of an order whose dividend method is being set
    order_input m_handOver;
};

void RegisterFundTradePages();
