// The buttons of the main tool bar in each kind of view. A command that no feature has registered is left out.
#pragma once

#include "terminal/workspace/main_window.h"
#include "terminal/workspace/menus.h"

// A command shows its icon, or its text when it has none. A titled item is a button that drops its items down.
MenuItems ToolbarItems(ToolbarSet set);
ToolbarSet FirstToolbarSet(const QString& viewType);
