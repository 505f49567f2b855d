// Keeps the information client and the advanced-quotes module in the terminal's colours and fonts.
#pragma once

#include "libs/info_client/scheme_records.h"

// INFO_Scheme and HEXOLT_Scheme, set by whoever starts the client or loads the module.
inline SchemeEntry* g_infoSchemeEntry = nullptr;
inline SchemeEntry* g_hexoltSchemeEntry = nullptr;

// At start-up, and after the colours or fonts changed.
void ApplySchemeToModules();
