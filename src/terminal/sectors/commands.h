// Sectors and marks: their commands, their options page and the clipboard monitor.
#pragma once

class CommandRegistry;

void RegisterSectorCommands(CommandRegistry& commands);
