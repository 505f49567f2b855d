// The intraday chart's commands and menus.
#pragma once

#include "terminal/workspace/menus.h"

enum IntradayCommandId : int {
    CMD_FIRST_MULTI_DAY = 5070, // today alone; then with one to nine days before it
    CMD_CYCLE_LOWER_PANE = 33186,
    CMD_LIMIT_AXIS = 33234,
    CMD_HALF_DAY = 45200,
};

// How many days before today a chart can show beside it.
constexpr int kMaxPreviousDays = 9;

void RegisterIntradayCommands(CommandRegistry& commands);

// The intraday chart's part of the main menu.
MenuItems IntradayMenu();
MenuItems IntradayContextMenu();
// Behind the label in the chart's corner: live with deep quotes, and for a past day.
MenuItems PanelLayoutMenu();
MenuItems HistoryDayMenu();
