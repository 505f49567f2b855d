// The library's start, the preparation of each first login, and its end.
#pragma once

#include "trading/session/environment.h"

// Closes every account, resets the settings, sets the environment and keys the password cipher.
// False, after telling the user, when the edition's resources are missing.
bool InitTradeEnvironment(const host_environment& host);
// Before each login of a first account: ends the previous one's sessions and reads the settings that a login needs.
void PrepareTradeLogin();
// Closes every account and writes the log's last entry.
void UninitTradeEnvironment();
