#include "platform/messages.h"

MsgResult SendMsg(QObject* target, int message, MsgParam wParam, MsgParam lParam)
{
    auto* receiver = dynamic_cast<MessageReceiver*>(target);
    return receiver ? receiver->ProcessMsg(message, wParam, lParam) : 0;
}

void PostMsg(QObject* target, int message, MsgParam wParam, MsgParam lParam)
{
    if (target)
        QMetaObject::invokeMethod(
            target, [=] { SendMsg(target, message, wParam, lParam); }, Qt::QueuedConnection);
}
