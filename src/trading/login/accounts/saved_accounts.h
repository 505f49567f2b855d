// What the login dialog remembers in the user's settings: accounts and selections, never a password.
#pragma once

#include "trading/session/rules/account_type.h"

#include <vector>

constexpr int kMaxSavedAccounts = 50;

// The indexes are those of the dialog's combos. Only the one list keeps the type's.
struct saved_account {
    QString account;
    int typeIndex = 0;
    int branchIndex = 0;

    bool operator==(const saved_account&) const = default;
};

using SavedAccounts = std::vector<saved_account>;

struct last_selections {
    bool remember = false;
    bool protect = false;
    int typeIndex = 0;
    int branchIndex = 0;
    int bankIndex = 0;
    int accountIndex = 0; // in the one list
};

last_selections LoadLastSelections();
void SaveAccountProtection(bool protect);

// An installation keeps either one list for all types, or a list for each.
SavedAccounts LoadAccountList();
SavedAccounts LoadAccountsOfType(AccountType type);

// The dialog's account entry at the start of a login.
struct entered_account {
    AccountType type = AccountType::None;
    saved_account chosen;
    SavedAccounts listed;
    bool remember = false;
};

void SaveAccounts(const entered_account& choice);
