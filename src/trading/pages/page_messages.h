// The messages between the trading window and its pages. Those that the session sends come with this header.
#pragma once

#include "trading/session/messages.h"

// To the window: a quick order has been handed in.
constexpr int UM_ORDER_ACCEPTED = 0x508;
// To the window: wParam is 1 when the page is idle, 0 while it waits for an answer.
constexpr int UM_SET_READY = 0x510;
// To the page: the account has changed.
constexpr int UM_RESET_INPUT = 0x517;
// To the page: query again.
constexpr int UM_PAGE_REFRESH = 0x5540;
// From a page to itself: the code edit holds a complete code.
constexpr int UM_CODE_ENTERED = 0x5541;
// To the page: it has become the current one, and takes the focus.
constexpr int UM_PAGE_ACTIVATED = 0x5543;
// To the security-service page, after UM_PAGE_ACTIVATED.
constexpr int UM_FETCH_SECURITY_STATUS = 0x5546;
