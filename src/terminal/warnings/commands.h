// The market radar, the condition warnings and the server's warnings: their commands, units and engine.
#pragma once

class CommandRegistry;

void RegisterWarningCommands(CommandRegistry& commands);
