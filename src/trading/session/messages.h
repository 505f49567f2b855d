// The messages that the session sends to the page that waits for answers (g_answerTargetWnd).
#pragma once

#include "platform/messages.h"

// An answer is in g_requester.Answer(). The handler starts with ReadAnswerHead and ends with EndRequest.
constexpr int UM_ANSWER_ARRIVED = 0x5537;
// The request ended without a usable answer. The user has been told why, where there is something to tell.
constexpr int UM_REQUEST_ENDED = 0x5549;
// Its wParam when the account's line has just been made again: nothing asked on the old line will be answered, and a
// page that lost a question with it may ask again now.
constexpr MsgParam kLineRestored = 1;
// The account's shareholder list has been loaded.
constexpr int UM_HOLDERS_LOADED = 0x513;
// The account's bank list has been loaded; wParam is 1.
constexpr int UM_BANKS_LOADED = 0x514;
// Show the stored list; wParam is the row that the page saved.
constexpr int UM_SHOW_LIST = 0x5571;

// Broadcast to the user's other programs (see Endpoint).
constexpr char kShowStockMessage[] = "Stock";              // wParam: a market digit and the code, as one number
constexpr char kRefreshTitleMessage[] = "QX_RefreshTitle"; // the login or the current account changed
constexpr char kCloseShellMessage[] = "_CLOSECLIENT_WT";
