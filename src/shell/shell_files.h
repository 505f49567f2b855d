// The installation as the shell sees it, and what the shell tidies up there at each start.
#pragma once

#include <QString>

struct shell_installation {
    QString home; // ends in a slash

    QString UserDirectory() const { return home + "T0002/"; }
    QString ConnectCfgPath() const { return home + "connect.cfg"; }
    QString SettingsPath() const { return UserDirectory() + "newmodem.ini"; }
    // The broker's edition.
    int BrokerNumber() const;
};

// Puts a delivered updater in place, and gives the user's directory its communication settings. A step that fails is
// tried again at the next start.
void PrepareShellFiles(const shell_installation& installation);
