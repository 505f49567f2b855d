// What the broker's configuration makes of a typed account: its words, its full form and its branch.
#pragma once

#include "trading/session/settings/branch_config.h"

#include <optional>

constexpr int kMaxAccountLength = 30;

struct account_type_texts {
    QString name;
    QString label;   // empty: the label stays as it is
    QString listKey; // of the remembered accounts; empty for a type that keeps none
    QString whenEmpty;
};

account_type_texts TextsOfAccountType(AccountType type);

// [VYYB] MAXACCOUNTLEN: as the length of a full fund account, and as a limit to typing.
int FullAccountLength();
int FundAccountLimit();

// The branch's code, zeros and the account, where the broker sets a length for that and both fit into it.
QString CompleteFundAccount(const QString& account, const QString& branchCode);

struct branch_match {
    QString account;
    uint16_t branchNo = 0;
    QString branchName;
};

// In the Birx edition an account of less than the full length holds B shares, which have a branch of their own.
enum class ShortAccounts { OwnBranch, ByDigits };

// By the account's leading digits. Nothing when no virtual branch has them.
std::optional<branch_match> MatchVirtualBranch(QString account, ShortAccounts shortAccounts);
branch_match MatchBranchOffice(const QString& account, const branch_office& office);

inline constexpr char kNoBranchText[] = "帐号不存在,匹配营业部失败";
