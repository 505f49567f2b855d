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
    m_answers = CStoredAnswers(query);
    m_request = request;
    return request(0);
}

void CPagedQuery::SetAnswers(CStoredAnswers answers)
{
    Stop();
    m_answers = std::move(answers);
}

std::optional<CPagedQuery::Outcome> CPagedQuery::OnAnswer(const trade_answer& answer)
{
    const auto end = [this](const Outcome& outcome) {
        Stop();
        return outcome;
    };
    const std::optional<CWtCommon> block = answer.Record(AnswerOf(m_answers.Query()));
    if (const QString error = FailureOf(block); !error.isEmpty())
        return end({.error = error});
    if (answer.data.size() > kMaxBlockSize)
        return end({.error = kRequeryFailedText});
    m_answers.Append(*block);
    if (!m_answers.HasMoreToFetch())
        return end({.complete = true});

    const QPointer self(this);
    const bool wanted =
        block->GetReturnNo() != CWtCommon::kMoreLines ||
        TradeMessageBox({.text = "记录太多,是否继续查询未完记录?", .buttons = TradeButtons::YesNo}) == Button::Yes;
    if (!self || !IsLoading())
        return std::nullopt;
    if (!wanted)
        return end({});
    const Request request = m_request;
    if (request(m_answers.ReceivedLines()) || !self)
        return std::nullopt;
    return end({.error = kRequeryFailedText});
}
