// The commands, menus and unit types of the intraday chart and the lists.
#pragma once

#include "terminal/workspace/menus.h"

enum QuoteUnitCommandId : int {
    CMD_FIRST_MULTI_DAY = 5070, // today alone; then with one to nine days before it
    CMD_CYCLE_LOWER_PANE = 33186,
    CMD_LIMIT_AXIS = 33234,
    CMD_HALF_DAY = 45200,
};

void RegisterQuoteUnitCommands(CommandRegistry& commands);

// The intraday chart's part of the main menu.
MenuItems IntradayMenu();
MenuItems IntradayContextMenu();
// Behind the label in the chart's corner: live with deep quotes, and for a past day.
MenuItems PanelLayoutMenu();
MenuItems HistoryDayMenu();
