// Brings the additional markets' line back, beside a quote line that has stayed up.
#pragma once

#include "platform/clock_timer.h"
#include "platform/messages.h"
#include "terminal/workspace/request_owner.h"

class CDsReconnector : public QObject, public MessageReceiver {
public:
    // From now on, every few seconds for as long as the quote line is up and this one is not.
    void KeepTrying();
    void Stop();

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void Connect();
    void OnLoginAnswer();

    RequestOwner m_owner{this, SerialOwner::MainFrame};
    ClockTimer m_timer;
};
