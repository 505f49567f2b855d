// The command that opens the formula manager.
#pragma once

class CommandRegistry;

void RegisterIndicatorCommands(CommandRegistry& commands);
