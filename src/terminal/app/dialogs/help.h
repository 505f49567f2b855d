// Help, the about box, and the firm's web pages.
#pragma once

#include <QString>

class CommandRegistry;

// The edition's help site, or else our own page of keys.
void OpenHelp();
// An address from connect.cfg, which may lack "http://" and may stand for a page about the current security.
void OpenConfiguredPage(const QString& address);

void RegisterHelpCommands(CommandRegistry& commands);
