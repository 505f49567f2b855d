// The news titles ("信息地雷") or diary entries of a chart's security, with the text of the chosen one.
#pragma once

#include "libs/info_client/info_client.h"
#include "terminal/core/securities/records.h"

#include <span>

// Both show the one such window, open on the title at `selected`.
void ShowMineInfo(const QString& securityName, std::span<const ext_info_title> titles, int selected = 0);
void ShowDiaryInfo(const QString& securityName, std::span<const ext_ggbw_title> titles, int selected = 0);

// When the option ActTogether is on and the window is open on titles of that kind, it takes those of the chart's
// security, none chosen, without coming to the front. An unchanged list keeps the user's choice. Otherwise nothing.
void FollowMineInfo(const QString& securityName, std::span<const ext_info_title> titles);
// Reads the security's diary only then.
void FollowDiaryInfo(const stock_code_record& security);
