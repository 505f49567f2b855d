// The web addresses of the broker's configuration file. Whatever is put into one is percent-encoded.
#pragma once

#include "trading/pages/page_ids.h"

#include <QString>

// The configured pages and the account's diagnosis.
bool IsWebPage(PageId id);
// Both are for the current account.
QString WebPageAddress(PageId id);
QString AccountDiagnosisAddress();
QString StockDiagnosisAddress(const QString& code);
