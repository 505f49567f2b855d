// The web addresses of the broker's configuration file. Whatever is put into one is percent-encoded.
#pragma once

#include "trading/pages/page_ids.h"

#include <QString>

bool IsWebPage(PageId id);
// Both are for the current account.
QString WebPageAddress(PageId id);
QString AccountDiagnosisAddress();
QString StockDiagnosisAddress(const QString& code);

// Has the host show the page; when it takes no events, the user's browser. Tells the user of an address that is
// neither http nor https.
void OpenAddressInHost(const QString& address);
// False, after telling the user, for such an address.
bool CheckWebAddress(const QString& address);
