// Where the next login attempt goes after one has failed: the same host, one of its backups, or another host.
#pragma once

#include "terminal/quote_session/hosts/host_lists.h"

#include <optional>

// Where a host's list of its backups is kept.
QString BackupListPath(const QString& hostAddress);

// Works on g_quoteHosts, and lasts as long as one connect dialog.
class CHostRotation {
public:
    struct Target {
        host_address address;
        bool isBackup = false;
    };

    // For the attempt that begins.
    Target TakeTarget();
    // False when all have been tried, or the user declines the next one.
    bool Advance();
    bool HasRetried() const { return m_retries > 0; }

private:
    bool AdvanceToBackup();
    std::optional<int> NextInTurn() const;

    int m_retries = 0;
    std::optional<int> m_backupsOf; // the host whose backups are loaded
    host_list m_backups;
    int m_backup = -1;
    std::optional<int> m_firstSwitchedTo;
};
