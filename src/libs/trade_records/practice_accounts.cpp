#include "libs/trade_records/practice_accounts.h"

#include "platform/format.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr const char* kSection = "PracticeAccounts";
constexpr int kMostAccounts = 20;

QString Key(const char* name, int number)
{
    return Format("%s%02d", name, number);
}

} // namespace

std::vector<practice_account> ReadPracticeAccounts(const Profile& config)
{
    const int count = std::clamp(config.Int(kSection, "AccountNum"), 0, kMostAccounts);
    std::vector<practice_account> accounts;
    for (int n = 1; n <= count; ++n) {
        const auto text = [&](const char* name) { return config.Text(kSection, Key(name, n)); };
        if (!text("Account").isEmpty())
            accounts.push_back({text("Account"), text("Name"), text("TradePassword"), text("FundPassword")});
    }
    return accounts;
}

void WritePracticeAccounts(Profile& config, const std::vector<practice_account>& accounts)
{
    config.RemoveSection(kSection);
    int number = 0;
    for (const practice_account& account : accounts) {
        ++number;
        config.SetText(kSection, Key("Account", number), account.account);
        config.SetText(kSection, Key("Name", number), account.name);
        config.SetText(kSection, Key("TradePassword", number), account.tradePassword);
        config.SetText(kSection, Key("FundPassword", number), account.fundPassword);
    }
    config.SetInt(kSection, "AccountNum", number);
}

QString PracticeAccountsText(const std::vector<practice_account>& accounts)
{
    if (accounts.empty())
        return {};
    QStringList lines = {"模拟交易中心的帐号:"};
    for (const practice_account& account : accounts)
        lines << Format("资金帐号 %s (%s)  交易密码 %s  资金密码 %s", account.account, account.name,
                        account.tradePassword, account.fundPassword);
    return lines.join('\n');
}
