// The categories of the news view: those that the installation configures, then those of the quote server.
#pragma once

#include "terminal/core/settings/program_settings.h"

#include <vector>

inline std::vector<info_menu_entry> g_serverCategories;

// g_infoMenu, then g_serverCategories.
std::vector<info_menu_entry> GetInfoCategories();

// tmp/rxxm.cfg: a 16-bit count, then that many names of 22 bytes, 16-bit types and paths of 40 bytes.
QString ServerCategoryPath();
// From such a list, until there are twelve categories in all. False, and nothing changed, when it is too short.
bool SetServerCategories(QByteArrayView list);
// From the list that the last login stored; for an offline start.
void LoadServerCategories();
