// How the terminal reaches trading. With connect.cfg [WTHOST] EXTERNWT it starts the program of [EXTERN] WTPATH, or
// else the trading shell; without, it hosts the trading library.
#pragma once

#include <cstdint>

class CommandRegistry;
class CTradingBar;
class QMainWindow;

// Null when trading is an outside program, which may be told the terminal's `endpoint`.
CTradingBar* BindTrading(CommandRegistry& commands, QMainWindow& frame, uint32_t endpoint);
