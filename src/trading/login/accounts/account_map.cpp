#include "trading/login/accounts/account_map.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "trading/login/accounts/account_rules.h"
#include "trading/session/environment.h"
#include "trading/session/rules/trade_text.h"

namespace {

constexpr char kSection[] = "SETACCOUNT";
constexpr int kBranchNameWidth = 128;

enum CompletionRule { kPrefixRule = 1, kBaseRule = 2, kRangedPrefixRule = 3 };

struct branch_number {
    int branch;
    int number;
};

constexpr branch_number kPrefixes[] = {
    {18, 22},  {19, 203}, {20, 205}, {35, 307}, {36, 308}, {37, 32},  {38, 51},  {41, 505}, {42, 506},
    {43, 507}, {44, 508}, {45, 509}, {49, 605}, {50, 606}, {51, 607}, {52, 609}, {53, 610}, {54, 611},
    {55, 612}, {56, 701}, {57, 702}, {58, 703}, {59, 705}, {60, 706}, {61, 707}, {62, 708},
};

constexpr branch_number kBases[] = {
    {63, 78'000'000}, {64, 76'000'000}, {65, 75'000'000}, {66, 71'200'000}, {67, 71'300'000}, {68, 71'500'000},
};

constexpr struct {
    int branch;
    int first;
    int last;
    int prefix;
} kRangedPrefixes[] = {
    {17, 1, 999'999, 21}, {17, 1'000'001, 1'049'000, 211}, {39, 1, 99'999, 502}, {39, 100'000, 1'099'999, 52},
    {40, 1, 99'999, 503}, {40, 100'000, 1'099'999, 53},
};

std::optional<int> NumberOf(std::span<const branch_number> table, int branch)
{
    const auto row = std::ranges::find(table, branch, &branch_number::branch);
    return row == table.end() ? std::nullopt : std::optional(row->number);
}

// Of the account padded with zeros to its full length.
QString ReplaceLeadingText(const QString& account, int prefix)
{
    const QString text = QString::number(prefix);
    return text + account.rightJustified(FullAccountLength(), '0').mid(text.size());
}

QString AddAccountBase(const QString& account, int base)
{
    const int number = ParseInt(account);
    return number < base ? QString::number(base + number) : QString();
}

QString ApplyRule(const QString& account, int branch, CompletionRule rule)
{
    if (const auto prefix = NumberOf(kPrefixes, branch); prefix && rule == kPrefixRule)
        return ReplaceLeadingText(account, *prefix);
    if (const auto base = NumberOf(kBases, branch); base && rule == kBaseRule)
        return AddAccountBase(account, *base);
    const int number = ParseInt(account);
    for (const auto& range : kRangedPrefixes)
        if (rule == kRangedPrefixRule && range.branch == branch && number >= range.first && number <= range.last)
            return ReplaceLeadingText(QString::number(number), range.prefix);
    return account;
}

} // namespace

AccountMap LoadAccountMap()
{
    const Profile file(TradeSettingsPath());
    AccountMap map;
    for (int n = 1; n <= std::min(file.Int(kSection, "NUM"), kMaxMappedAccounts); ++n) {
        const QString line = file.Text(kSection, Format("ACCOUNT%d", n));
        map.push_back({LeftGbk(GetCommaField(line, 1), kMappedAccountWidth),
                       LeftGbk(GetCommaField(line, 2), kBranchNameWidth),
                       LeftGbk(GetCommaField(line, 3), kMappedAccountWidth)});
    }
    return map;
}

bool SaveAccountMap(const AccountMap& map)
{
    Profile file(TradeSettingsPath());
    for (int n = 0; const mapped_account& entry : map)
        file.SetText(kSection, Format("ACCOUNT%d", ++n),
                     Format("%s,%s,%s,", entry.oldAccount, entry.branchName, entry.newAccount));
    file.SetInt(kSection, "NUM", int(map.size()));
    return file.Save();
}

QString MapOldAccount(const AccountMap& map, const QString& account)
{
    const auto entry = std::ranges::find(map, account, &mapped_account::oldAccount);
    return entry == map.end() ? account : entry->newAccount;
}

std::optional<QString> CompleteAccountByBranch(const QString& account, int branch, int rule)
{
    if (rule < kPrefixRule || rule > kRangedPrefixRule)
        return std::nullopt;
    return ApplyRule(account, branch, CompletionRule(rule)).left(kMappedAccountWidth);
}
