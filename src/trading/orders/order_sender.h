// Confirms an order, sends it once, whole or in pieces, and tells the user how it went.
#pragma once

#include "trading/orders/stock_order.h"
#include "trading/pages/batch_runner.h"
#include "trading/session/message_box.h"
#include "trading/session/trade_answer.h"

#include <functional>

// Where a page tells the end of an order in its own way.
struct sender_manner {
    QString unsentText; // of an order that could not go out; empty for the side's own
    QString unsentCaption = "提示";
    PromptIcon unsentIcon = PromptIcon::Warning;
    bool notifiesSales = false; // the host also hears of accepted sales
    // What the user confirms; empty for the stock order's text.
    std::function<QString(const stock_order&, const order_bounds&)> confirmation;
    bool splits = true;      // by the user's settings
    QString acceptedText;    // in place of the contract number
    QString emptyAnswerText; // of an answer that holds nothing; empty for the side's own
    QString unreadableText = "创建字典数据错误,建议立刻查询当日委托!";
    // The request and its struct.
    bool (*send)(const trade_order&, uint16_t) = SendOrder;
    StructId request = StructId::Order;

    // For a business that is no stock order. The defaults are the stock order's.
    QString caption = "交易确认"; // of the confirmation
    bool stockLook = true;        // the confirmation coloured by the side, in the large font
    bool notifiesHost = true;     // of an accepted purchase
    bool explainsUnsent = true;   // what may have kept an order from going out
    // Sent in place of `send`, when given. It makes its request from the same value that `confirmation` shows.
    std::function<bool(uint16_t tag)> sendInstead;
    // Before the result: "%s,%s返回的合同号:%s" with these, or with "以股东代码 %s进行交易" and "证券系统".
    QString subject;
    QString answeringSystem = "证券系统";
    // After the confirmation, before sending: true when a step of the page's own is under way, which ends with
    // Proceed or Withdraw. False sends nothing.
    std::function<bool()> beforeSending;
    // Of an accepted order: true when the page tells the result itself, after a further request of its own.
    std::function<bool(const QString& acceptedText)> followUp;
};

class COrderSender : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Unsent, Failed, PartlyAccepted, Accepted };

    COrderSender(QWidget* page, uint16_t tag, sender_manner manner = {});

    // From the confirmation until Finished.
    bool IsBusy() const { return m_order.has_value(); }
    // The last order went in pieces.
    bool WasSplit() const { return m_split; }
    // Of an order that passed CheckOrder. The page may be gone when it returns.
    void Submit(const stock_order& order, const order_bounds& bounds);
    // The page passes on each answer of kResultKind, and each UM_REQUEST_ENDED.
    void OnAnswer(const trade_answer& answer);
    void OnRequestEnded();
    // For a page that gets no more answers: sends no further piece, and reports nothing.
    void Abandon();
    // For a page whose texts follow what the user chose.
    sender_manner& Manner() { return m_manner; }
    // Ends the page's step before sending: the order goes out, or nothing does and the report is shown.
    void Proceed();
    void Withdraw(const trade_message& report = {});
    bool IsBeforeSending() const { return m_beforeSending; }

signals:
    void Confirmed();
    void Finished(COrderSender::Outcome outcome);

private:
    // The volume of a piece, or 0 to send the order whole. Nothing when it must not go out.
    std::optional<int> AskAboutSplitting();
    void SendWhole();
    void SendPieces(int volume);
    void ReportPieces(const batch_result& result, int pieces);
    void Finish(Outcome outcome, const trade_message& report = {});

    QWidget* const m_page;
    const uint16_t m_tag;
    sender_manner m_manner;
    std::optional<stock_order> m_order;
    bool m_onTheLine = false; // of a whole order
    bool m_beforeSending = false;
    bool m_split = false;
    CBatchRunner m_pieces;
};
