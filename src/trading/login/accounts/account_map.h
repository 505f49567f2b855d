// Fund accounts from before a broker renumbered them, and the accounts that they have become.
#pragma once

#include <QString>

#include <optional>
#include <vector>

struct mapped_account {
    QString oldAccount;
    QString branchName;
    QString newAccount;

    bool operator==(const mapped_account&) const = default;
};

using AccountMap = std::vector<mapped_account>;

constexpr int kMaxMappedAccounts = 50;
constexpr int kMappedAccountWidth = 20;

// In the user's settings.
AccountMap LoadAccountMap();
bool SaveAccountMap(const AccountMap& map);

// An account that the map does not list stays as it is.
QString MapOldAccount(const AccountMap& map, const QString& account);

// The new number of an old account. `branch` counts from 1 in the list of branch offices, and `rule` is that office's.
// Nothing when there is no such rule.
std::optional<QString> CompleteAccountByBranch(const QString& account, int branch, int rule);
