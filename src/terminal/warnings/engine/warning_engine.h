// Fetches the quotes of the watched securities batch by batch, and the server's signals as they are announced.
#pragma once

#include "platform/messages.h"
#include "terminal/warnings/engine/warning_checks.h"
#include "terminal/workspace/request_owner.h"

#include <QPointer>
#include <QTimer>

class CWarningEngine : public QObject, public MessageReceiver {
public:
    explicit CWarningEngine(QObject* parent = nullptr);
    ~CWarningEngine() override;

    // Asks for the next batch. A timer does this every second.
    void Scan();
    // After a switch or a list changed, in place of waiting for the end of the round.
    void RestartScan();
    void OnServerAnnounced(int newestNumber);
    void OnMarketDataReloaded();

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void OnQuotes(const StockList& stocks);
    void RequestServerSignals();
    void OnServerSignals();

    RequestOwner m_requests{this, SerialOwner::MainFrame};
    QTimer m_timer;
    WarningChecks m_checks;
    WarnScanList m_waiting; // the rest of each round
    WarnScanList m_asked;
    int m_lastServerNumber = 0;
    int m_day;
};

// While the main frame is open.
inline QPointer<CWarningEngine> g_warningEngine;
