// Every prompt, warning and confirmation of the trading library.
#pragma once

#include "platform/prompts.h"

#include <QPointer>
#include <QString>
#include <QWidget>

enum class TradeButtons {
    Ok,       // Button::Ok, however it is closed
    OkCancel, // Button::Ok or Button::Cancel
    YesNo,    // Button::Yes or Button::No
    Relogin,  // "重新登录" is Button::Retry, "自动重连" is Button::Cancel
    Resend,   // "发送请求" is Button::Yes; "重新设置", which has the focus, is Button::No
};

enum class MessageTiming {
    Normal,
    MinimumReadingTime, // red, and OK works only after five seconds
    AutoClose,          // gives Button::Ok by itself after twenty seconds
};

enum class PasswordCheck {
    None,
    Order,         // OK asks for the current account's password, when that option is on
    OrderOrUnlock, // likewise; but while trading is locked it asks for the main account's, and unlocks
};

enum class MessageColor { Normal, Red, Green };

struct trade_message {
    QString text; // plain text; lines end in "\r\n"
    QString caption = "提示";
    TradeButtons buttons = TradeButtons::Ok;
    PromptIcon icon = PromptIcon::Information;
    MessageTiming timing = MessageTiming::Normal;
    PasswordCheck passwordCheck = PasswordCheck::None;
    bool largeFont = false;
    MessageColor color = MessageColor::Normal;
    QWidget* parent = nullptr;
};

// The box is centred over this window. Each trading dialog and page stores itself here when it opens.
inline QPointer<QWidget> g_activeTradeWnd;

// Modal. Events go on meanwhile, so the caller's window may be gone when it returns.
Button TradeMessageBox(const trade_message& message);
// A notice with the caption "提示" and one button.
void TradeMessageBox(const QString& text, PromptIcon icon = PromptIcon::Information);
// The desktop's own box, with the caption "QX".
Button PlainMessageBox(const QString& text, PromptIcon icon = PromptIcon::Warning,
                       PromptButtons buttons = PromptButtons::Ok);

// What Cancel, Escape and closing give.
Button DecliningButton(TradeButtons buttons);

// The library's own dialog, from trading/controls. Until it is set, and while prompts are scripted, ShowPrompt serves.
void SetTradeMessageDialog(Button (*run)(const trade_message&));
