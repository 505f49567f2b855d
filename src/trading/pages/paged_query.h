// Fetches an answer that comes in several blocks, and keeps it.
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
    };
    // Asks for the lines from that position on. False when nothing was sent.
    using Request = std::function<bool(int position)>;

    // Drops what is stored. False when nothing was sent.
    bool Start(StructId query, const Request& request);
    // Stores a block and asks for the next. Nothing while more is to come, and when the page is gone.
    std::optional<Outcome> OnAnswer(const trade_answer& answer);
    // Takes an answer that was fetched before, and ends a fetch that is under way.
    void SetAnswers(CStoredAnswers answers);
    void Stop() { m_request = nullptr; }

    bool IsLoading() const { return bool(m_request); }
    const CStoredAnswers& Answers() const { return m_answers; }

private:
    CStoredAnswers m_answers;
    Request m_request;
};
