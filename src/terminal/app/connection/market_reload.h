// Bringing the views up to date after a login or a change of day.
#pragma once

// Cancels the modal dialogs and menus, but for those of the trading library.
void ClosePopups();

// Has every view and feature start over on the security table as it is.
void ReloadViews();
// On a new table, from the files that a login has left. When that fails, the terminal closes.
void ReloadMarketData();
