// The commands that open the selection tools.
#pragma once

class CommandRegistry;

enum ToolCommand : int {
    CMD_CONDITION_SELECT = 33030,
};

void RegisterToolCommands(CommandRegistry& commands);
