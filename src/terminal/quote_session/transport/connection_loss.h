// What follows when a quote server closes the line: whom to tell, what to ask, and whether to connect again.
#pragma once

#include "platform/messages.h"
#include "terminal/quote_session/transport/packets.h"

#include <QString>

// The lParam of UM_CONNECTION_CLOSED.
constexpr MsgParam kReconnectSilently = 0;
constexpr MsgParam kLineClosed = 1;

// What the session needs of the main frame. As a MessageReceiver, the frame also gets UM_QUOTE_DISCONNECTED.
class SessionFrame {
public:
    enum class Showing { Hidden, Minimised, Normal };
    struct ReconnectChoice {
        bool reconnect;
        bool checked;
    };

    virtual Showing HowShown() const = 0;
    virtual bool CanWorkOffline() const = 0;

    // Both are modal.
    virtual void ShowWaitNotice(const QString& text, int seconds) = 0;
    virtual ReconnectChoice AskToReconnect(const QString& text, const QString& checkText, bool checked) = 0;

    // For a frame that keeps a line to an information server.
    virtual void DisconnectInformation() {}
    // Cancels the dialogs that are open over the frame.
    virtual void ClosePopups() = 0;
    virtual void ResetSilentRetries() = 0;
    // Runs the command 连接行情主站 from the event loop.
    virtual void PostConnectCommand() = 0;

protected:
    virtual ~SessionFrame() = default;
};

// Set by the main frame for as long as it exists.
inline SessionFrame* g_sessionFrame = nullptr;

// Called by the connection, once it is disconnected.
void OnConnectionLost(QuoteChannel channel);
