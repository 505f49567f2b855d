#include "support/terminal/online.h"

#include "platform/messages.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/workspace/request_owner.h"

namespace {

class AnswerRouter : public QObject, public MessageReceiver {
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam) override
    {
        if (message == UM_HQ_ANSWER)
            RouteAnswer(QuoteChannel(wParam));
        return message == UM_HQ_ANSWER;
    }
};

struct QuoteWindow : QObject, MessageReceiver {
    MsgResult ProcessMsg(int message, MsgParam, MsgParam) override
    {
        if (message == UM_HQ_ANSWER)
            quote = g_quoteProtocol->ReadQuote(stock);
        return 1;
    }

    RequestOwner requests{this, SerialOwner::RankingWindow};
    const stock_code_record* stock = nullptr;
    std::optional<quote_snapshot> quote;
};

} // namespace

std::optional<quote_snapshot> OnlineTest::FetchQuote(const stock_code_record* stock)
{
    QuoteWindow window;
    window.stock = stock;
    window.requests.Stamp(1);
    if (!g_quoteProtocol->RequestQuote(stock) || !Eventually([&] { return window.quote.has_value(); }))
        return std::nullopt;
    return window.quote;
}

OnlineTest::OnlineTest(const Options& options)
    : InstalledTest(options.securities), m_router(std::make_unique<AnswerRouter>())
{
    g_answerWnd = m_router.get();
    if (options.logIn)
        LogIn();
}

OnlineTest::~OnlineTest() = default;
