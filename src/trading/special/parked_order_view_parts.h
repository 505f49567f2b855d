// What the pre-set orders page's files share: its margin and the way it tells the user.
#pragma once

#include "trading/session/message_box.h"

#include <QString>

namespace parked_view {

constexpr int kMargin = 2;
constexpr char kCaption[] = "埋单提示";
constexpr char kSentText[] = "这笔预埋单已经发送,不能再次发送!";

inline void Tell(const QString& text, const QString& caption = kCaption, PromptIcon icon = PromptIcon::Information)
{
    TradeMessageBox({.text = text, .caption = caption, .icon = icon});
}

} // namespace parked_view
