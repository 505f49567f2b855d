// Questions to the quote server, one after another, for a long transfer that reads as its steps.
#pragma once

#include "platform/messages.h"
#include "terminal/workspace/request_owner.h"

#include <QObject>

#include <functional>

class ServerTalk : public QObject, public MessageReceiver {
public:
    explicit ServerTalk(SerialOwner owner) : m_requests(this, owner) {}

    // Calls `send`, lets events through until the answer is there, and calls `read` on it.
    // False when the line is lost, the server stays silent, the answer failed on the way, or the talk was stopped.
    bool Ask(int purpose, const std::function<bool()>& send, std::function<void()> read);
    void Stop() { m_stopped = true; }
    bool IsStopped() const { return m_stopped; }

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    RequestOwner m_requests;
    std::function<void()> m_read; // until the answer has come
    bool m_stopped = false;
    bool m_damaged = false; // the last answer
};
