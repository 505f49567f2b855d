// Whether the user has shown, recently enough, that he is a trading customer of the firm.
#pragma once

#include <QString>

// jyverify.dat. The text is a branch id or an account, or empty.
bool SaveTradeVerifyRecord(const QString& text);
// That record is this installation's, and younger than ReVerifySpan days by the server's date.
bool IsTradeVerificationValid();
// The firm's own trading software has left a date in buser.ini within the last twenty days.
bool IsBrokerVerificationRecent();

// After an accepted user login, with what the server's answer says.
bool NeedsTradeVerification(bool serverDemandsIt);
