// Stands in for the login and the main frame, and notes the messages that the connections send.
#pragma once

#include "platform/messages.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/quote_session/transport/session_state.h"

#include <functional>
#include <vector>

class TestWindow : public QObject, public MessageReceiver {
public:
    struct Message {
        int number;
        MsgParam wParam = 0;
        MsgParam lParam = 0;

        bool operator==(const Message&) const = default;
    };

    TestWindow() { g_answerWnd = g_connectDlg = this; }

    MsgResult ProcessMsg(int number, MsgParam wParam, MsgParam lParam) override
    {
        messages.push_back({number, wParam, lParam});
        if (handler)
            handler(Message{number, wParam, lParam});
        return 1;
    }
    int Count(int number) const { return int(std::ranges::count(messages, number, &Message::number)); }

    std::vector<Message> messages;
    std::function<void(const Message&)> handler;
};
