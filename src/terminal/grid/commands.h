// The quote list's view, unit, commands and function codes.
#pragma once

class CommandRegistry;

void RegisterGridCommands(CommandRegistry& commands);
