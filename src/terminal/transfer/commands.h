// Downloading, updating and exporting data.
#pragma once

class CommandRegistry;

void RegisterTransferCommands(CommandRegistry& commands);
