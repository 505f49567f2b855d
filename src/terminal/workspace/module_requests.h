// The two callbacks that extension modules get from the terminal.
#pragma once

#include "platform/messages.h"
#include "terminal/core/securities/markets.h"

#include <functional>

// The requests that are served here. Any other is posted to the main frame as UM_MODULE_REQUEST, with its lParam.
enum ModuleRequest : int {
    // The data lists securities as calc_code. The frame gets their number in the high word of wParam.
    kModuleOfferStocks = 14,
    // The data is a text, which the frame is sent as UM_FRAME_COMMAND with the two values below.
    kModuleCommand = 15,
    kModuleIsOwnStock = 31, // an unknown security counts as one, so that the module offers no button for it
    kModuleAddOwnStock = 32,
};
constexpr MsgParam kFrameCommandKindText = 5;
constexpr MsgParam kFrameCommandFromText = -1;

// What the last request left for the main frame.
inline SecurityId g_moduleSecurity{MARKET_SH, "600839"};
inline StockList g_moduleStocks;
// A command or an address, from a module or a web view.
inline QString g_commandText;

// Set by the main frame: whether the trading window fills it, and so would hide what a command opens.
inline std::function<bool()> g_isTradingMaximized;

// 1, except as the answer to kModuleIsOwnStock.
int32_t HandleModuleRequest(const char* code, int16_t market, const char* data, int32_t length, int32_t type,
                            int32_t unused, MsgParam lParam);
// Each output may be null. The name takes up to 17 bytes; an unknown security is named by its code.
int32_t GetModuleStockInfo(const char* code, int16_t market, char* name, float* last, float* prevClose);
