// Sends a page's requests one after the other, each when the one before it is answered, and counts how they went.
// It never waits, so the page may be left or destroyed at any time: the rest of the batch then stays unsent.
#pragma once

#include "trading/session/trade_answer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct batch_result {
    int issued = 0;
    int succeeded = 0;
    int unsent = 0;
    bool lineLost = false;
    QString lastError;
};

struct batch_job {
    int count = 0;
    // False when the item's request did not go out.
    std::function<bool(int item)> send;
    std::function<void(int item, bool succeeded)> itemDone;
    std::function<void(const batch_result&)> finished;
};

// Why the centre did not accept an answer whose record is of that struct; empty when it did. An empty or unreadable
// answer is a failure.
QString AnswerFailure(const trade_answer& answer, StructId record);

class CBatchRunner : public QObject {
public:
    ~CBatchRunner() override { Abandon(); }

    // For the current account. g_batchRunning is set until just before `finished` is called.
    void Start(batch_job job);
    bool IsRunning() const { return m_job.has_value(); }
    // The page passes on each answer; UM_REQUEST_ENDED is a failure without a reason.
    void OnAnswer(bool succeeded, const QString& reason = {});
    // The same for an answer whose record is of that struct: an empty or unreadable one is a failure.
    void OnAnswer(const trade_answer& answer, StructId record);
    // Stops, and calls nothing more. The page may call it from its own send and itemDone.
    void Abandon();

private:
    void SendNext();
    void CompleteItem(bool succeeded);

    std::optional<batch_job> m_job;
    batch_result m_result;
    int m_item = 0;
    bool m_awaitingAnswer = false;
    int m_account = 0;
    uint64_t m_line = 0;
    int m_run = 0; // tells a batch from an abandoned one
};
