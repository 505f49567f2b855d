#include "trading/session/message_box.h"

namespace {

Button (*runDialog)(const trade_message&) = nullptr;

PromptButtons PromptButtonsOf(TradeButtons buttons)
{
    switch (buttons) {
    case TradeButtons::Ok: break;
    case TradeButtons::OkCancel: return PromptButtons::OkCancel;
    case TradeButtons::YesNo:
    case TradeButtons::Resend: return PromptButtons::YesNo;
    case TradeButtons::Relogin: return PromptButtons::RetryCancel;
    }
    return PromptButtons::Ok;
}

} // namespace

Button TradeMessageBox(const trade_message& message)
{
    if (runDialog && !HasPromptHandler())
        return runDialog(message);
    return ShowPrompt({message.caption, message.text, PromptButtonsOf(message.buttons), message.icon,
                       message.buttons == TradeButtons::Resend});
}

void TradeMessageBox(const QString& text, PromptIcon icon)
{
    TradeMessageBox({.text = text, .icon = icon});
}

Button PlainMessageBox(const QString& text, PromptIcon icon, PromptButtons buttons)
{
    return ShowPrompt({"QX", text, buttons, icon});
}

Button DecliningButton(TradeButtons buttons)
{
    switch (PromptButtonsOf(buttons)) {
    case PromptButtons::Ok: return Button::Ok;
    case PromptButtons::YesNo: return Button::No;
    default: return Button::Cancel;
    }
}

void SetTradeMessageDialog(Button (*run)(const trade_message&))
{
    runDialog = run;
}
