// The commands that open the selection tools.
#pragma once

class CommandRegistry;

enum ToolCommand : int {
    CMD_CONDITION_SELECT = 33030,
    CMD_CUSTOM_SELECT = 33114,
    CMD_PLUGIN_SELECT = 9100,
    CMD_SMART_SELECT = 33175,
    CMD_COMBINED_SELECT = 9002,
    CMD_CONDITION_TEST = 33032,
    CMD_SYSTEM_TEST = 33033,
    CMD_BEST_INDICATOR = 33034,
    CMD_ONLINE_POPULARITY = 32160,
};

void RegisterToolCommands(CommandRegistry& commands);
