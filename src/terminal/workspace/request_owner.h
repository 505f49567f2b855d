// How a window asks the quote servers, and how the answers find their way back to it.
#pragma once

#include "terminal/core/common/request_serial.h"
#include "terminal/quote_session/transport/packets.h"

class QObject;

// A member of the window, which is a MessageReceiver. The window gets UM_HQ_ANSWER, with the channel as wParam, for
// each answer that carries its present serial, and for no other.
class RequestOwner {
public:
    RequestOwner(QObject* window, SerialOwner owner);
    ~RequestOwner();
    RequestOwner(const RequestOwner&) = delete;
    RequestOwner& operator=(const RequestOwner&) = delete;

    // Just before each call of g_quoteProtocol.
    void Stamp(int purpose) const;
    // The answers to all earlier requests will be dropped.
    void Renew();
    uint16_t Serial() const { return m_serial; }

private:
    friend void RouteAnswer(QuoteChannel channel);

    QObject* m_window;
    SerialOwner m_owner;
    uint16_t m_serial = 0;
};

// The main frame's handler of UM_HQ_ANSWER.
void RouteAnswer(QuoteChannel channel);
