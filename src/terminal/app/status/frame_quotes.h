// Keeps live the quotes that the frame itself needs: the status bar's indexes, the ticker's stocks, the order link's.
#pragma once

#include "platform/messages.h"
#include "terminal/app/connection/periodic_request.h"
#include "terminal/workspace/request_owner.h"

class CFrameQuotes : public QObject, public MessageReceiver {
    Q_OBJECT
public:
    explicit CFrameQuotes(QObject* parent);

    void Refresh() { m_request.SendNow(); }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

signals:
    void QuotesChanged();

private:
    bool RequestIndexes();
    void RequestOwnStocks();

    RequestOwner m_owner{this, SerialOwner::MainFrame};
    PeriodicRequest m_request;
    size_t m_nextOwnStock = 0;
};

// The setting, unless the edition insists on it.
bool IsTickerShown();
