// Writes the user's trading settings, which trade_settings.h reads.
#pragma once

#include "trading/session/settings/trade_settings.h"

// The greatest base volumes of automatic splitting.
constexpr int kMaxStockBase = 100;
constexpr int kMaxRepoBase = 1000;
constexpr int kMaxBondBase = 999;

// Bounds the values, writes them and puts them into effect; the tree style, at the next start.
// False when the file could not be written. They are then in effect all the same.
bool SaveTradeSettings(trade_settings settings);
// Likewise for the system parameters alone.
bool RestoreSystemDefaults();
// The one for the next start.
int ReadStoredTreeStyle();
