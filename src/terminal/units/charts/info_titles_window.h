// The news titles ("信息地雷") or diary entries of a chart's security, with the text of the chosen one.
#pragma once

#include "libs/info_client/info_client.h"

#include <span>

// Both show the one such window, open on the title at `selected`.
void ShowMineInfo(const QString& securityName, std::span<const ext_info_title> titles, int selected = 0);
void ShowDiaryInfo(const QString& securityName, std::span<const ext_ggbw_title> titles, int selected = 0);
