// The floating bar of drawing tools, and the commands behind its buttons.
#pragma once

class CommandRegistry;

// The chart in front binds the tools; CMD_DRAWING_TOOLS shows and hides the bar.
void AddDrawingCommands(CommandRegistry& commands);
