// What the library tells the program that hosts it.
#pragma once

#include "trading/session/host_api.h"

#include <QString>
#include <QWidget>

// Null until the host registers them.
inline host_quote_fn g_hostQuoteFn = nullptr;
inline host_event_fn g_hostEventFn = nullptr;
// The trading area is shown in the host.
inline bool g_tradingShown = false;

struct host_event_arguments {
    QString code;
    int market = -1;
    QString text;
    intptr_t extra = 0;
};

// The host's result; 0 when it has registered no callback.
int NotifyHost(host_event event, const host_event_arguments& arguments = {});

// Has the host show the web page; when it takes no events, the user's browser. Tells the user of an address that is
// neither http nor https, and of a page that no browser could show.
void OpenAddressInHost(const QString& address);
// False, after telling the user, for such an address.
bool CheckWebAddress(const QString& address);

// Has the quote program show a security: the host, or else any that listens to the "Stock" broadcast.
void ShowCodeInHost(QWidget* page, int market, const QString& code);
// Only when no account is connected any more.
void NotifyHostNoConnection();
void NotifyHostHidden();
void NotifyHostOrderAccepted(const QString& code, int market);
