#include "trading/window/hidden_keys.h"

#include "platform/desktop.h"
#include "platform/files.h"
#include "trading/session/environment.h"
#include "trading/session/message_box.h"
#include "trading/session/messages.h"
#include "trading/session/requester.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

void OpenLog()
{
    if (FileExists(g_tradeLogPath))
        OpenFile(g_tradeLogPath);
}

void ShowDebugState()
{
    TradeMessageBox({.text = RequestStateText(), .caption = "调试信息"});
    ReleaseSendTokens();
    g_batchRunning = false;
    SendMsg(g_answerTargetWnd, UM_REQUEST_ENDED);
}

} // namespace

bool HiddenKeys::Word::IsCompletedBy(QChar character)
{
    typed = character == text[typed] ? typed + 1 : 0;
    if (typed < text.size())
        return false;
    typed = 0;
    return true;
}

void HiddenKeys::OnTyped(QChar character)
{
    if (m_openLog.IsCompletedBy(character))
        OpenLog();
    // Not in the middle of the key's delivery.
    if (m_showState.IsCompletedBy(character))
        QTimer::singleShot(0, qApp, ShowDebugState);
}
