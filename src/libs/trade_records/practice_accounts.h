// The customers of the practice centre. The practice servers name them in the installation's connect.cfg when they
// start, and both programs' trading logins show them: only a practice installation has them.
#pragma once

#include "platform/profile.h"

#include <QString>

#include <vector>

struct practice_account {
    QString account;
    QString name;
    QString tradePassword;
    QString fundPassword;
};

std::vector<practice_account> ReadPracticeAccounts(const Profile& config);
// In place of those that the file named before.
void WritePracticeAccounts(Profile& config, const std::vector<practice_account>& accounts);
// A heading and a line for each account, to log in with; empty without accounts.
QString PracticeAccountsText(const std::vector<practice_account>& accounts);
