/* The callbacks through which the trading library reaches the program that hosts it. Plain C; texts are GBK. */
#pragma once

#include <stdint.h>

/* The one item that the library asks of host_quote_fn. `out` points to three floats: the first holds the reference
   price, and the host writes limit-up into the second and limit-down into the third. */
enum { HOST_ITEM_LIMIT_PRICES = 121 };

/* Returns 1 when it filled `out`. `count` is 1 and the six last words are 0. Never called in shell mode. */
/* NOLINTNEXTLINE(modernize-use-using): the header is plain C */
typedef int (*host_quote_fn)(const char* code, int market, int item, void* out, int count, int, int, int, int, int,
                             int);

/* Arguments that an event does not use are null, 0, or -1 for the market. */
/* NOLINTNEXTLINE(modernize-use-using): the header is plain C */
typedef int (*host_event_fn)(const char* code, int market, const char* text, int textLen, int event, int reserved,
                             intptr_t extra);

/* After HOST_SHOW_SECURITY the host may send the asking page this message with each new quote of that security:
   wParam is the size of a pushed_quote, 120, and lParam its address. */
enum { HOST_PUSH_QUOTE = 0x4A };

enum host_event {
    HOST_OPEN_URL = 15, /* text: a web address to show */
    HOST_SHOW_STOCK_POOL = 17,
    HOST_SHOW_WARN_ORDERS = 18,
    HOST_SHOW_SECURITY = 22, /* code, market; extra: the QWidget* that asks */
    HOST_FUNCTION_KEY = 23,  /* F1-F6 or F8-F11 was pressed; extra: its virtual-key code, 0x70 for F1 */
    HOST_F7_KEY = 24,
    HOST_TRADING_HIDDEN = 26, /* the trading area asks to be hidden */
    HOST_TRADING_LOCKED = 27, /* locked, unlocked, disconnected or reconnected: QX_GetJyStatus tells which */
    HOST_TRADING_EXITED = 29,
    HOST_TOGGLE_MAXIMIZE = 30,
    HOST_ORDER_ACCEPTED = 31,    /* code, market */
    HOST_ORDER_NOT_HANDLED = 32, /* the same again, when the host returned 0 for HOST_ORDER_ACCEPTED */
    HOST_SHOW_TODAY_ORDERS = 33
};
