// The base of the pages that order a security: what they ask the centre about it while the user types, one question
// at a time, and the messages they all take alike. An answer about an earlier code is dropped, and so is a pushed
// quote of another security.
#pragma once

#include "trading/orders/order_sender.h"
#include "trading/pages/paged_query.h"
#include "trading/pages/trade_view.h"
#include "trading/session/trade_answer.h"

#include <QTimer>

#include <array>
#include <set>

class QComboBox;

struct order_quote;
struct shareholder;

// In the order in which they are asked.
enum class OrderQuestion { Positions, Quote, Holding, Maximum, QuoteRefresh };

class COrderPage : public CTradeView {
public:
    // Activation, refresh, answers, the shareholders, the end of a request and the host's quotes.
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    // A question is about one side of the page: 0 where the page has one order.
    struct question {
        OrderQuestion what;
        int side = 0;
        // NOLINTNEXTLINE(modernize-use-nullptr): the check takes the defaulted comparison's 0 for a pointer
        auto operator<=>(const question&) const = default;
    };

    explicit COrderPage(PageId id);

    void Ask(OrderQuestion what, int side = 0);
    // Asked and not yet answered, or waiting its turn.
    bool IsPending(OrderQuestion what) const;
    // All but the positions, which stay wanted whatever the security.
    void DropCodeQuestions();
    void DropQuestions();
    // Of a page with one sender: the positions are in, and no order is out.
    bool IsSettledBeside(const COrderSender& sender) const
    {
        return !IsPending(OrderQuestion::Positions) && !sender.IsBusy();
    }
    // Of a page that refreshes the quote of the code it shows: one is known, and none is asked.
    bool MayRefreshQuote() const
    {
        return !CodeOf(QuotedSide()).isEmpty() && !IsPending(OrderQuestion::Quote) &&
               !IsPending(OrderQuestion::QuoteRefresh);
    }
    // From a new code until its quote, holding and maximum are known.
    void StartLoadingCode() { m_loadingCode = true; }
    // The centre has answered the quote of the code that the side shows, since it was last asked (Ask Quote). Until
    // then the page takes no order of it.
    bool IsDescribed(int side) const;
    // Tells the window whether the page is ready, and asks the next question.
    void UpdateReadiness();
    // Once an order has ended: the inputs are cleared, or the user goes back to them, and an accepted order brings
    // the positions afresh.
    void FinishOrder(COrderSender::Outcome outcome, QWidget& quantity, QWidget& code);
    // False when nothing was sent. A page of other positions keeps them to itself.
    bool SendPositionsQuery(const shareholder& holder, StructId id = StructId::Positions);
    const CStoredAnswers& FetchedPositions() const { return m_positions.Answers(); }
    // How a page that offers the shareholders opens: its inputs empty, the shareholders fetched and offered.
    void OpenWithHolders(QComboBox& holders);
    // Asks for the positions unless they are held; true when they are, and the page is ready to go on.
    bool AskPositionsUnlessHeld();
    // Where the quote needs what the holding tells, the holding is asked first.
    void AskHoldingFirst() { m_holdingFirst = true; }

    virtual void Activate() = 0;
    virtual void OnHoldersLoaded() = 0;
    virtual void OnRequestEnded() = 0;
    // Nothing under way that keeps the page from taking an order.
    virtual bool IsSettled() const = 0;
    // False while an order is out, when no question may go.
    virtual bool MayAsk() const = 0;
    // The security that a side shows now.
    virtual QString CodeOf(int side) const = 0;
    // The side whose security the quote shows.
    virtual int QuotedSide() const { return 0; }
    // False when nothing was sent.
    virtual bool SendQuestion(const question& asked) = 0;
    // After all questions were dropped because one could not go out.
    virtual void OnQuestionUnsent(const question&) {}
    // The line is back, and the side shows a code whose quote never came: ask about it again, in the market it has.
    virtual void AskAboutCodeAgain(int /*side*/) {}
    // The refresh timer asks for a quote only when this holds.
    virtual bool MayRefresh() const { return true; }
    virtual void OnOrderAnswer(const trade_answer& answer) = 0;
    // Of the answers that OnOrderAnswer takes.
    virtual RequestKind OrderAnswerKind() const { return kResultKind; }
    // The page shows the list and ends with UpdateReadiness.
    virtual void OnPositionsStored() = 0;
    // Only while the side still shows the code that was asked about.
    virtual void ShowAnswer(const question& asked, const trade_answer& answer) = 0;
    virtual void ApplyOrderQuote(const order_quote& quote) = 0;

    QTimer m_refresh; // of the quote, while the host pushes none

private:
    void AskNext();
    void OnAnswerArrived();
    void DescribeAgainOnNewLine();
    void AskLostMaximums();

    CPagedQuery m_positions;
    std::set<question> m_wanted;
    std::optional<question> m_asked;
    // The sides whose maximum was lost with the line: asked again on the new one, for the terms that the page keeps.
    std::set<int> m_lostMaximums;
    QString m_askedCode;
    std::array<QString, 2> m_describedCodes; // by side
    bool m_loadingCode = false;
    bool m_holdingFirst = false;
};
