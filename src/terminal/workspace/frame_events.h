// What the main frame tells the features that run beside it, and the messages that it takes on their behalf.
#pragma once

#include "platform/messages.h"

#include <QObject>

#include <functional>
#include <map>

// Each start of the terminal begins without connections: make them in the feature's Register...Commands.
class FrameEvents : public QObject {
    Q_OBJECT
public:
    static FrameEvents& Instance();

signals:
    // The security table is loaded and the first view shows. Make the frame the parent of whatever runs while it lives.
    void Opened(QWidget* frame);
    // g_isOnline or g_dsOnline has changed.
    void ConnectionChanged();
    // The day changed, or there was a login. g_stockTable may be new: forget its indexes and addresses.
    void MarketDataReloaded();
    // With the number of the quote server's newest warning signal.
    void KeepAliveAnswered(int newestWarning);
    // "系统设置" was confirmed.
    void OptionsApplied();
    // A user sector was made, renamed or deleted.
    void SectorListChanged();
};

// By message number, such as UM_SHOW_STOCK_BLOCKS.
inline std::map<int, std::function<void(MsgParam wParam, MsgParam lParam)>> g_frameMessageHandlers;
