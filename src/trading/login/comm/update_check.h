// Asks the primary quote server whether there is a newer version of the installation.
#pragma once

#include "platform/bytes.h"
#include "platform/clock_timer.h"
#include "trading/session/wire/trade_socket.h"

#include <memory>
#include <optional>

struct update_offer {
    float version = 0;
    bool forced = false;
    QString path; // as the server names the download
};

struct update_result {
    std::optional<update_offer> offer;
    QString text; // why there is none
};

update_result ReadUpdateAnswer(ByteReader body);
// False when the updater is missing, or the path could be taken for more than a path.
bool StartUpdater(const update_offer& offer);

class CUpdateCheck : public QObject {
    Q_OBJECT

public:
    // Ends in one Finished, from the event loop. A check that is still running is dropped.
    void Start();

signals:
    // The slot may open a dialog, start again or destroy the check.
    void Finished(const update_result& result);

private:
    void Ask(const QByteArray& request);
    void Finish(const update_result& result);

    std::unique_ptr<CTradeSocket> m_socket;
    ClockTimer m_deadline;
};
