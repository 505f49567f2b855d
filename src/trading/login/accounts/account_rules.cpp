#include "trading/login/accounts/account_rules.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "trading/session/environment.h"

namespace {

constexpr int kMaxCompletedLength = 63;
constexpr int kUnpaddedBirxLength = 7;

constexpr struct {
    int type;
    const char* label;
    const char* listKey;
} kTypeTexts[] = {
    {0, "深圳A股股东:", "SZAG"},   {1, "上海A股股东:", "SHAG"},     {2, "深圳B股股东:", "SZBG"},
    {3, "上海B股股东:", "SHBG"},   {8, "资金帐号:", "SHHY"},        {9, "客户号码:", "KHWT"},
    {11, "创业股东代码:", "CYWT"}, {12, "三板人民币股东:", "SAWT"}, {13, "三板美元股东:", "SBWT"},
    {14, "三板港币股东:", "SBGB"}, {16, "深圳回购股东:", "SZHG"},   {17, "上海回购股东:", "SHHG"},
    {18, "主板资金帐号:", "ZBZH"}, {19, "三板资金帐号:", "SBZH"},   {24, "客户卡号:", "KHKH"},
    {25, "银行帐号:", "YHWT"},
};

int ReadAccountLength(int fallback)
{
    return std::min(Profile(BranchConfigPath()).Int("VYYB", "MAXACCOUNTLEN", fallback), kMaxAccountLength);
}

} // namespace

account_type_texts TextsOfAccountType(AccountType type)
{
    account_type_texts texts{.name = AccountTypeName(type), .whenEmpty = "请输入股东代码!"};
    for (const auto& row : kTypeTexts)
        if (row.type == int(type))
            std::tie(texts.label, texts.listKey) = std::tie(row.label, row.listKey);

    if (type == AccountType::CustomerNumber && g_edition == Edition::Yotr)
        return {"证券卡号", "证券卡号:", texts.listKey, "请输入证券卡号!"};
    if (type == AccountType::CustomerNumber)
        texts.whenEmpty = "请输入客户号码!";
    if (type == AccountType::FundAccount)
        texts.whenEmpty = "请输入资金帐号!";
    if (type == AccountType::FundAccount && g_edition == Edition::Wemb)
        texts.name = "完整资金帐号";
    return texts;
}

int FullAccountLength()
{
    constexpr int kUsualLength = 8;
    return ReadAccountLength(kUsualLength);
}

int FundAccountLimit()
{
    const int limit = ReadAccountLength(0);
    return limit > 0 ? limit : kMaxAccountLength;
}

QString CompleteFundAccount(const QString& account, const QString& branchCode)
{
    const int length = std::min(Profile(BranchConfigPath()).Int("Other", "ZJZHMaxLen"), kMaxCompletedLength);
    if (account.isEmpty() || branchCode.isEmpty() || branchCode.size() + account.size() > length)
        return account;
    return branchCode + account.rightJustified(length - branchCode.size(), '0');
}

std::optional<branch_match> MatchVirtualBranch(QString account, ShortAccounts shortAccounts)
{
    const std::vector<virtual_branch>& branches = g_branchConfig.virtualBranches;
    if (g_edition == Edition::Birx) {
        if (account.size() == kUnpaddedBirxLength)
            account.prepend('0');
        if (shortAccounts == ShortAccounts::OwnBranch && account.size() < FullAccountLength())
            return branch_match{account, uint16_t(branches.size() + 1)};
    }
    const int head = ParseInt(account.left(std::max(Profile(BranchConfigPath()).Int("VYYB", "HEADLEN"), 0)));
    for (size_t i = 0; i < branches.size(); ++i)
        for (const virtual_branch::range& range : branches[i].ranges)
            if (head >= range.first && head <= range.last)
                return branch_match{account, uint16_t(i + 1)};
    return std::nullopt;
}

branch_match MatchBranchOffice(const QString& account, const branch_office& office)
{
    return {account, uint16_t(ParseInt(office.id)), office.name};
}
