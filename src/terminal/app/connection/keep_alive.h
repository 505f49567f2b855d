// Keeps both lines alive, and follows up what the quote server's answer announces.
#pragma once

#include "platform/messages.h"
#include "terminal/app/connection/periodic_request.h"
#include "terminal/workspace/request_owner.h"

class CKeepAlive : public QObject, public MessageReceiver {
    Q_OBJECT
public:
    explicit CKeepAlive(QObject* parent);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

signals:
    // It is in tmp/urgent.dat; or the server has withdrawn the last one.
    void UrgentNoticeChanged();

private:
    bool SendKeepAlive();
    bool SendHeartbeat();
    void OnKeepAlive();

    RequestOwner m_owner{this, SerialOwner::MainFrame};
    PeriodicRequest m_keepAlive;
    PeriodicRequest m_heartbeat;
    int32_t m_advertisingVersion = 0;
};
