// The commands of the main frame itself: its bars, its views and its small dialogs.
#pragma once

class CMainFrame;
class CommandRegistry;

void RegisterFrameCommands(CommandRegistry& commands, CMainFrame& frame);
