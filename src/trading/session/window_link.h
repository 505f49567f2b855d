// What the session needs of the trading window and its pages, which stand above it.
#pragma once

#include <QObject>
#include <QPointer>

class TradeWindow {
public:
    // The user gave the main account's password in an order confirmation.
    virtual void Unlock() = 0;
    // To the unlock field when locked, else to the current page.
    virtual void RestoreFocus() = 0;
    // A word on the state of the line in place of the page's title; an empty one gives the title back.
    virtual void ShowLineNotice(const QString& text) { Q_UNUSED(text); }

protected:
    ~TradeWindow() = default;
};

// Set by the main trading window for as long as it exists.
inline TradeWindow* g_tradeWindow = nullptr;

// A page or dialog that is busy while its request is outstanding.
class RequestingPage {
public:
    virtual void SetReady(bool ready) = 0;
    virtual void EnableActions(bool enable) = 0;

protected:
    ~RequestingPage() = default;
};

// The MessageReceiver that gets the messages of messages.h: the current page, or a pop-up order dialog while open.
inline QPointer<QObject> g_answerTargetWnd;
// A pop-up has made itself the target; the main window must not put its page back meanwhile.
inline bool g_answerTargetLocked = false;
