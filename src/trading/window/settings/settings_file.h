// Writes the user's trading settings, which trade_settings.h reads.
#pragma once

#include "trading/session/settings/trade_settings.h"

// The greatest base volumes of automatic splitting.
constexpr int kMaxStockBase = 100;
constexpr int kMaxRepoBase = 1000;
constexpr int kMaxBondBase = 999;

// What a settings dialog shows when it opens: the file's values, which another program of the installation may have
// changed, with the tree style for the next start. They are put into effect.
trade_settings StoredTradeSettings();
// Bounds the chosen values and writes those that differ from the shown ones, on the file as it is now, so that the
// other keys keep what another program wrote meanwhile. Then the file's values are in effect; the tree style, at the
// next start. False when the file could not be written. The chosen values are then in effect all the same.
bool SaveTradeSettings(const trade_settings& shown, trade_settings chosen);
// Likewise for the system parameters alone. Once they are written, `shown` holds them too, as the page then shows them,
// so that a value that the user puts back afterwards is written by the dialog's OK.
bool RestoreSystemDefaults(trade_settings& shown);
// The one for the next start.
int ReadStoredTreeStyle();
