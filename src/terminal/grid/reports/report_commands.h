// The commands of the report view, and what registers them.
#pragma once

class CommandRegistry;

enum ReportCommand : int {
    CMD_SELECT_TRADING_DAY = 33069,
    CMD_NEXT_TRADING_DAY = 33070,
    CMD_PREVIOUS_TRADING_DAY = 33071,
    CMD_CHOOSE_INTERVAL = 33072,
    CMD_INTERVAL_HOT_BLOCKS = 33073,
    CMD_TODAY_HOT_BLOCKS = 33074,
    CMD_STRENGTH_PARAMETERS = 33075,
    CMD_SET_BENCHMARK = 33076,
    CMD_CHOOSE_BENCHMARK = 33077,
    CMD_CHANGE_SORT_INDICATOR = 33078,
    CMD_OPEN_BLOCK = 33079,
    CMD_ADD_SORT_INDICATOR = 33080,
    CMD_REMOVE_SORT_INDICATOR = 33650,
    CMD_HOT_BLOCK_REPORT = 33081, // the seven reports follow each other: hot blocks, history, strength, the intervals
    CMD_HISTORY_REPORT = 33082,
    CMD_STRENGTH_REPORT = 33083,
    CMD_INTERVAL_CHANGE = 33084,
    CMD_INTERVAL_TURNOVER = 33085,
    CMD_INTERVAL_VOLUME_CHANGE = 33086,
    CMD_INTERVAL_AMPLITUDE = 33087,
    CMD_FIRST_BLOCK_KIND = 33167, // six
};

void RegisterReportCommands(CommandRegistry& commands);
