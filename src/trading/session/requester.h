// How a page asks the trading centre, one request at a time.
//
//     EndRequest(*this, false);                          // the page becomes busy
//     if (!g_requester.Send(request))
//         EndRequest(*this, true);
//
//     case UM_ANSWER_ARRIVED:                            // or UM_REQUEST_ENDED, without an answer
//         if (const auto answer = ReadAnswerHead(m_tag)) {
//             EndRequest(*this, true);
//             Show(answer->Record(AnswerOf(StructId::Order)));
//         }
#pragma once

#include "trading/session/trade_answer.h"
#include "trading/session/trade_request.h"
#include "trading/session/window_link.h"

#include <QEvent>

#include <chrono>

class CTradeRequester {
public:
    // Sends for the account that is current now. While another request is outstanding it first waits, and events go
    // on: that request's answer is handled, and the page may even be destroyed, so hold it by QPointer.
    // False when nothing was sent and nothing will be. For an account whose line is down it starts the re-login; a
    // query then waits for the new line, where it goes out, and the window says that the line is being made again.
    // Should that fail, the page gets UM_REQUEST_ENDED.
    bool Send(TradeRequest request);

    // From the re-login of that account. True when a query that waited for the line has gone out on it.
    bool SendHeld(CTradeSession& session);
    // The line of that account (of any, for a negative one) was not made again, or the user gave up waiting: the
    // query that waited for it is dropped.
    void DropHeld(int session = -1);
    bool IsHolding() const { return m_held.has_value(); }

    // The last one that was delivered. A handler that sends or opens a dialog must work on a copy.
    const trade_answer& Answer() const { return m_answer; }
    // From the session: hands the answer to g_answerTargetWnd.
    void DeliverAnswer(const trade_answer& answer);

private:
    // The account that the account box has chosen, whose text the request keeps while it waits for its turn.
    static CTradeSession& SyncAccount(TradeRequest& request);
    bool AcquireSendToken(const CTradeSession& session);
    void WarnWhenTooFast();

    struct held_query {
        int session = 0;
        TradeRequest request;
    };

    trade_answer m_answer;
    std::optional<held_query> m_held;
    int m_requestCount = 0;
    std::optional<std::chrono::milliseconds> m_countStart;
};

// It lives as long as the library does, so leaving the trading system cannot pull it from under a waiting request.
inline CTradeRequester g_requester;
// Set by a page while it sends a batch: the others see the library as busy, and nobody is told to slow down.
inline bool g_batchRunning = false;

// A page's request is outstanding, on any account.
bool IsSendTokenHeld();
bool IsRequestBusy();
// An answer is being handed to its page, which has not yet read it.
bool IsAnswerPending();
// Stops waiting for every outstanding request: the way out when a user finds the window stuck.
void ReleaseSendTokens();

// The answer that has just arrived; nothing when it is for another tag.
std::optional<trade_answer> ReadAnswerHead(uint16_t tag);
// Makes the page ready, or busy. A request that is still on the line keeps its turn until it is answered or lost.
void EndRequest(RequestingPage& page, bool ready);

// In the Wemb edition each order of a batch names the contract number of the one before it. The batch calls
// ArmAnswerWait, and WaitForAnswer after each order; the answer handler sets the text, or clears it after a failure.
inline QString g_answerWaitText;
void ArmAnswerWait();
void ClearAnswerWait();
// The text for that field: empty while the first answer is awaited.
QString PreviousContractNumber();
// False when the line was lost or the answer did not come in time.
bool WaitForAnswer();

// For the diagnostic log and the hidden state box.
QString RequestStateText();
// Whether a mouse-button event may pass. While a request is outstanding it may not, and leaves a record in dead.log.
bool LogBusyClick(QEvent::Type type);
