// The dialog through which the terminal reaches its quote server.
#pragma once

class QWidget;

enum class ConnectMode {
    FirstLogin,
    FirstLoginAtOnce, // the command line says "connect"
    Relogin,          // as the same user, with no offline start
};

enum class ConnectResult { Online, Offline, Cancelled };

// Modal; needs the settings and a CQuoteSession. It sets g_isOnline and g_offlineMode, and takes the servers' answers
// while it is open. Unless it was cancelled, call LoadMarketData next.
ConnectResult RunConnectDialog(ConnectMode mode, QWidget* parent = nullptr);
