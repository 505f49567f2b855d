// embwt.cfg: the account types, banks and branch offices that the broker's login offers.
#pragma once

#include "trading/session/rules/account_type.h"

#include <QString>

#include <vector>

struct login_bank {
    QString name;
    QString firstCode;
    QString secondCode;
    QString shortField;
};

struct branch_office {
    QString id;
    int completionRule = 0; // how an old account number becomes a new one; 0 for none
    QString name;
};

// A branch that is known by the leading digits of its accounts. Its number is its index + 1.
struct virtual_branch {
    struct range {
        int first = 0;
        int last = 0;
    };
    std::vector<range> ranges;
};

struct branch_config {
    std::vector<AccountType> accountTypes; // ends in AccountType::Bank when there are banks
    std::vector<login_bank> banks;
    std::vector<branch_office> branches;
    std::vector<virtual_branch> virtualBranches;
};

inline branch_config g_branchConfig;

branch_config ReadEmbwtLists(const QString& path);
