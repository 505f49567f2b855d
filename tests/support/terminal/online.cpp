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

} // namespace

OnlineTest::OnlineTest(const Options& options)
    : InstalledTest(options.securities), m_router(std::make_unique<AnswerRouter>())
{
    g_answerWnd = m_router.get();
    if (options.logIn)
        LogIn();
}

OnlineTest::~OnlineTest() = default;
