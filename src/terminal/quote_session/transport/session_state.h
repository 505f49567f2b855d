// What the connections share with the windows that ask, that get the answers, and that connect.
#pragma once

#include "libs/proxy/proxy_settings.h"
#include "terminal/quote_session/transport/packets.h"

#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>

#include <array>

// The stamp of the next request. A requester sets serial and purpose just before it calls g_quoteProtocol.
inline uint16_t g_requestSerial = 0;
inline uint16_t g_requestPurpose = 0;
inline RequestMode g_requestMode = RequestMode::Ordinary;
inline bool g_requestInBackground = false;

inline void StampRequest(uint16_t serial, int purpose)
{
    g_requestSerial = serial;
    g_requestPurpose = uint16_t(purpose);
}

// While it lives, requests are gated: for periodic refreshes and keep-alives.
class GatedRequests {
    QScopedValueRollback<RequestMode> m_mode{g_requestMode, RequestMode::Gated};
};

// While it lives, requests are a long transfer's steps, which leave the gate open to the refreshes: a refresh then
// goes out on the line ahead of the transfer's next step, and the quotes on screen keep changing.
class BackgroundRequests {
    QScopedValueRollback<bool> m_background{g_requestInBackground, true};
};

// Both are MessageReceivers. Answers go to the login while the connect dialog is open, else to the main frame.
inline QPointer<QObject> g_answerWnd;
// The login, while the connect dialog is open.
inline QPointer<QObject> g_connectDlg;

inline proxy_settings g_proxySettings;

// From the start of a login attempt until the quote login is requested. A close then means that we were turned away.
inline bool g_preLoginPhase = false;
// The additional-market server has accepted our line.
inline bool g_dsOnline = false;
// The next connect dialog connects without a click, and clears this.
inline bool g_reconnectRequested = false;

enum class ReconnectState { None, Connecting, Failed };
// By channel. While it is Connecting, the main frame hears the outcome of the connect, and not the connect dialog.
inline std::array<ReconnectState, 2> g_reconnectState{};

// Request bodies accepted, and all bytes read, on both channels.
inline uint32_t g_bytesSent = 0;
inline uint32_t g_bytesReceived = 0;
