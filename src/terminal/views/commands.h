// The analysis view and the custom layouts: their view types, commands and typed functions.
#pragma once

#include "terminal/workspace/menus.h"

void RegisterViewCommands(CommandRegistry& commands);

// For the main menu.
MenuItems AnalysisPageMenu();
MenuItems CustomLayoutMenu();
