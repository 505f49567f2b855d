// What the items of the big-font menu run in this terminal, and whether it offers them.
#pragma once

#include "terminal/info/big_menu.h"

// The offer as the installation and the settings stand now.
menu_offer CurrentMenuOffer();

// False when the value leads nowhere here.
bool MenuValueRuns(int value);
void RunMenuValue(int value, const menu_offer& offer);

// A sector of the sector list (a range number), in the quote list or as several charts.
void ShowMenuSector(int range, bool asCharts);
