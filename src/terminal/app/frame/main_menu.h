// The order of the main menu. A command that no feature has registered is left out.
#pragma once

#include "terminal/workspace/menus.h"

class QMenuBar;

// One submenu for each title of the menu bar.
const MenuItems& MainMenu();
const MenuItems& InformationMenu();

// Each menu is filled as it opens.
void BuildMenuBar(QMenuBar& bar);
