// Fetches an answer that comes in several blocks, and keeps it. What was fetched before stays until the new answer is
// there: a query that cannot be sent, goes unanswered or fails before its first line leaves the last rows where they
// were.
#pragma once

#include "trading/session/answers/stored_answers.h"
#include "trading/session/trade_answer.h"

#include <QObject>

#include <functional>

inline constexpr char kUnreadableAnswerText[] = "创建字典数据失败!";

// Why the answer brings nothing; empty when it succeeded.
QString FailureOf(const std::optional<CWtCommon>& answer);

class CPagedQuery : public QObject {
public:
    struct Outcome {
        bool complete = false; // not after a failure, nor when the user wanted no more
        QString error;
        bool unsent = false; // the request for the next lines could not be sent
    };
    // Asks for the lines from that position on. False when nothing was sent.
    using Request = std::function<bool(int position)>;

    // False when nothing was sent and nothing will be. While the account's line is being made again the requester
    // holds the query for the new line.
    bool Start(StructId query, const Request& request);
    // Stores a block and asks for the next. Nothing while more is to come, and when the page is gone.
    std::optional<Outcome> OnAnswer(const trade_answer& answer);
    // The page was told that its request ended without an answer (UM_REQUEST_ENDED): the fetch stops, and the lines
    // that came replace the last answer, as after a failure.
    void OnRequestEnded();
    // Takes an answer that was fetched before, and ends a fetch that is under way.
    void SetAnswers(CStoredAnswers answers);
    void Stop();

    bool IsLoading() const { return bool(m_request); }
    // What the last Start asked for, whether or not its answer came.
    StructId Asked() const { return m_asked; }
    // The last answer that came whole, as far as the user wanted it or up to a failure; not the one coming in.
    const CStoredAnswers& Answers() const { return m_answers; }
    // For a list that shows its lines as they come: the answer coming in once it has some, else the last whole one.
    const CStoredAnswers& Arrived() const { return m_incoming.ReceivedLines() > 0 ? m_incoming : m_answers; }

private:
    CStoredAnswers m_answers;
    CStoredAnswers m_incoming;
    StructId m_asked{};
    Request m_request;
    bool m_asking = false; // whether to fetch the next lines
};
