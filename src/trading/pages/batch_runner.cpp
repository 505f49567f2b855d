#include "trading/pages/batch_runner.h"

#include "trading/pages/paged_query.h"
#include "trading/session/requester.h"
#include "trading/session/trade_session.h"

#include <QPointer>

void CBatchRunner::Start(batch_job job)
{
    Abandon();
    m_job = std::move(job);
    m_result = {};
    m_item = 0;
    m_account = g_nKhhIndex;
    m_line = CurrentSession().LineSerial();
    g_batchRunning = true;
    SendNext();
}

void CBatchRunner::Abandon()
{
    if (m_job)
        g_batchRunning = false;
    m_job.reset();
    m_awaitingAnswer = false;
    ++m_run;
}

void CBatchRunner::SendNext()
{
    const CTradeSession& session = CurrentSession();
    m_result.lineLost = g_nKhhIndex != m_account || !session.IsLoggedIn() || session.LineSerial() != m_line;
    if (m_result.lineLost || m_item == m_job->count) {
        const auto finished = m_job->finished;
        m_result.unsent = m_job->count - m_result.issued;
        Abandon();
        return finished(batch_result(m_result));
    }

    const QPointer self(this);
    const int run = m_run;
    const auto send = m_job->send;
    const bool sent = send(m_item);
    if (!self || run != m_run)
        return;
    m_awaitingAnswer = sent;
    if (sent)
        ++m_result.issued;
    else
        CompleteItem(false);
}

void CBatchRunner::OnAnswer(bool succeeded, const QString& reason)
{
    if (!std::exchange(m_awaitingAnswer, false))
        return;
    m_result.succeeded += succeeded;
    if (!succeeded && !reason.isEmpty())
        m_result.lastError = reason;
    CompleteItem(succeeded);
}

QString AnswerFailure(const trade_answer& answer, StructId record)
{
    return answer.data.isEmpty() ? "未知错误!" : FailureOf(answer.Record(record));
}

void CBatchRunner::OnAnswer(const trade_answer& answer, StructId record)
{
    const QString failure = AnswerFailure(answer, record);
    OnAnswer(failure.isEmpty(), failure);
}

void CBatchRunner::CompleteItem(bool succeeded)
{
    // The page may abandon the batch, or go, from inside its own handler.
    const QPointer self(this);
    const int run = m_run;
    const auto itemDone = m_job->itemDone;
    itemDone(m_item++, succeeded);
    if (!self || run != m_run)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, run = m_run] {
            if (run == m_run)
                SendNext();
        },
        Qt::QueuedConnection);
}
