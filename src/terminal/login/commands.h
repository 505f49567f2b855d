// The commands about hosts, the user's account and the traffic. Connecting itself is the main frame's.
#pragma once

class CommandRegistry;

void RegisterLoginCommands(CommandRegistry& commands);
