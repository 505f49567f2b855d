// Numbered messages (UM_*) between frames, views, units, pages and connections.
#pragma once

#include <QObject>

#include <cstdint>

using MsgParam = intptr_t;
using MsgResult = intptr_t;

// Mixed into a QObject, after it: class CUnit : public QWidget, public MessageReceiver.
class MessageReceiver {
public:
    // A short switch that unpacks the two words and calls a named, typed method. 0 when not handled.
    virtual MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) = 0;

protected:
    ~MessageReceiver() = default;
};

// Delivers now. 0 when the target is null or takes no messages.
MsgResult SendMsg(QObject* target, int message, MsgParam wParam = 0, MsgParam lParam = 0);
// Delivers from the event loop, in order; dropped when the target is gone by then. Never post an address.
void PostMsg(QObject* target, int message, MsgParam wParam = 0, MsgParam lParam = 0);
