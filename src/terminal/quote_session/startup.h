// The steps of the terminal's start that need no window, in their order. The login comes before the last.
#pragma once

#include <QString>

// Sets g_homeDir and g_userDir, and makes the user's folders.
void SetUpDirectories(const QString& homeDirectory);

// The user's settings, columns, colours, sectors, layouts, formulas and drawn lines, then the connection's
// configuration.
void LoadTerminalSettings();

// After each login, and for an offline start (g_offlineMode): a new g_stockTable from the caches, and all that hangs
// on it. No record or stock index of the old table holds afterwards. False after a message to the user.
bool LoadMarketData();
