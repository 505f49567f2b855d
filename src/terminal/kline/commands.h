// The K-line chart's commands and menus, and its row in the table of units.
#pragma once

#include "terminal/kline/paint/price_painter.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/menus.h"

enum class ChartRegion;

// Each range has the order of its enumeration or table.
enum KLineCommand : int {
    CMD_FIRST_PANE_COUNT = 4061,
    CMD_FIRST_PERIOD = 4200, // kPeriodCycle
    CMD_FIRST_CHART_MODE = 4220,
    CMD_FIRST_AXIS = 21211,
    CMD_TRADING_SYSTEM = 33035,
    CMD_COLOR_KLINE = 33036,
    CMD_DELETE_INDICATION = 33038,
    CMD_ADJUST_PARAMS = 33045,
    CMD_INDICATOR_NOTE = 33064,
    CMD_FIRST_ADJUSTMENT = 33095, // kAdjustments
    CMD_HISTORY_DAY = 33182,
    CMD_MAIN_INDICATOR = 33253,
    CMD_DELETE_INDICATOR = 33254,
    CMD_EDIT_FORMULA = 33255,
    CMD_PAN_MODE = 33263,
    CMD_LINE_COLOUR = 33265,
    CMD_DELETE_OVERLAY = 33272,
    CMD_CHOOSE_INDICATOR = 33274,
    CMD_FIRST_CHART_STYLE = 33681,    // kChartStyles
    CMD_FIRST_MENU_INDICATOR = 33996, // kMenuIndicators
    CMD_CHOOSE_MENU_INDICATOR = 34018,
    CMD_FIRST_OFTEN_USED = 45110, // typed only; the user's list gives their meaning
};

constexpr int kMostCommandPanes = 10;

constexpr const char* kMenuIndicators[] = {"MACD", "DMI", "DMA", "FSL",  "TRIX", "BRAR", "CR",  "VR",
                                           "OBV",  "ASI", "EMV", "WVAD", "RSI",  "WR",   "SAR", "KDJ",
                                           "CCI",  "ROC", "MTM", "BOLL", "PSY",  "MCST"};

struct AdjustmentChoice {
    const char* text;
    int tqType;
    const char* key;
};
constexpr int kFixedDateAdjustment = 3;
constexpr AdjustmentChoice kAdjustments[] = {
    {"不复权", 0, ""}, {"后复权", 2, "Ctrl+B"}, {"前复权", 1, "Ctrl+V"}, {"定点复权", kFixedDateAdjustment, "Ctrl+N"}};

struct ChartStyle {
    const char* text;
    MainChartType type;
    std::optional<bool> solidUpCandles;
};

// In the order of the typed words.
constexpr ChartStyle kChartStyles[] = {
    {"K线(空心阳线)", MainChartType::Candles, false},
    {"K线(实心阳线)", MainChartType::Candles, true},
    {"美国线", MainChartType::Bars},
    {"收盘线", MainChartType::CloseLine},
    {"收盘站线", MainChartType::CloseDots},
    {"宝塔线", MainChartType::Tower},
};

void RegisterKLineCommands(CommandRegistry& commands);

// For the main menu.
MenuItems KLineMenu();
// Returns at once. `unit` carries the chosen command out.
void ShowChartMenu(ChartRegion region, QPoint globalPosition, QWidget* unit);
