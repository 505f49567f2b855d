// The menus of web pages that the installation configures in connect.cfg.
#pragma once

#include "terminal/core/settings/info_config.h"

#include <functional>

class QAction;
class QMenuBar;

// One menu for each of g_webPageLists that has pages. A page without an address is a separator.
void InsertWebPageMenus(QMenuBar& bar, QAction* before, const std::function<void(const web_page&)>& open);
