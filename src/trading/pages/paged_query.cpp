#include "trading/pages/paged_query.h"

#include "platform/format.h"
#include "trading/session/message_box.h"

namespace {

constexpr qsizetype kMaxBlockSize = 65'568;
constexpr char kRequeryFailedText[] = "重新查询失败!";

} // namespace

QString FailureOf(const std::optional<CWtCommon>& answer)
{
    if (!answer)
        return kUnreadableAnswerText;
    if (answer->Succeeded())
        return {};
    return answer->GetErrmsg().isEmpty() ? Format("请求处理失败,错误代码:%d", answer->GetReturnNo())
                                         : answer->GetErrmsg();
}

bool CPagedQuery::Start(StructId query, const Request& request)
{
    const QPointer self(this);
    m_incoming = CStoredAnswers(query);
    m_asked = query;
    m_request = request;
    if (request(0) || !self)
        return true;
    Stop();
    return false;
}

void CPagedQuery::OnRequestEnded()
{
    // While the user is asked whether to go on, no request is out: what was lost is the line, and the next lines are
    // asked for on the new one, or fail as not sent.
    if (m_asking)
        return;
    if (m_incoming.ReceivedLines() > 0)
        m_answers = std::move(m_incoming);
    Stop();
}

void CPagedQuery::SetAnswers(CStoredAnswers answers)
{
    Stop();
    m_answers = std::move(answers);
}

void CPagedQuery::Stop()
{
    m_request = nullptr;
    m_incoming = CStoredAnswers();
}

std::optional<CPagedQuery::Outcome> CPagedQuery::OnAnswer(const trade_answer& answer)
{
    // What came replaces the last answer, unless the query failed before any line came.
    const auto end = [this](const Outcome& outcome) {
        if (outcome.error.isEmpty() || m_incoming.ReceivedLines() > 0)
            m_answers = std::move(m_incoming);
        Stop();
        return outcome;
    };
    const std::optional<CWtCommon> block = answer.Record(AnswerOf(m_incoming.Query()));
    if (const QString error = FailureOf(block); !error.isEmpty())
        return end({.error = error});
    if (answer.data.size() > kMaxBlockSize)
        return end({.error = kRequeryFailedText});
    m_incoming.Append(*block);
    if (!m_incoming.HasMoreToFetch())
        return end({.complete = true});

    const QPointer self(this);
    bool wanted = block->GetReturnNo() != CWtCommon::kMoreLines;
    if (!wanted) {
        m_asking = true;
        wanted =
            TradeMessageBox({.text = "记录太多,是否继续查询未完记录?", .buttons = TradeButtons::YesNo}) == Button::Yes;
        if (self)
            m_asking = false;
    }
    if (!self || !IsLoading())
        return std::nullopt;
    if (!wanted)
        return end({});
    const Request request = m_request;
    if (request(m_incoming.ReceivedLines()) || !self)
        return std::nullopt;
    return end({.error = kRequeryFailedText, .unsent = true});
}
