#include "trading/login/accounts/saved_accounts.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "trading/login/accounts/account_rules.h"
#include "trading/session/environment.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/remembered_lists.h"
#include "trading/session/settings/trade_settings.h"

namespace {

constexpr char kSection[] = "Other";
constexpr char kOneListSection[] = "SAVEZHINFO";

void SaveSelections(Profile file)
{
    if (!SaveTradeSettingsFile(std::move(file)))
        TellSettingsNotSaved(FileErrorText());
}

std::optional<numbered_list_keys> KeysOfType(AccountType type)
{
    const QString key = TextsOfAccountType(type).listKey;
    return key.isEmpty() ? std::nullopt : std::optional(numbered_list_keys{"GDDM", "TOTAL" + key, key});
}

void SaveAccountList(Profile& file, SavedAccounts list, const saved_account& chosen)
{
    const size_t index = std::ranges::find(list, chosen.account, &saved_account::account) - list.begin();
    if (index >= kMaxSavedAccounts)
        return;
    list.resize(std::max(list.size(), index + 1));
    list[index] = chosen;

    file.SetInt(kOneListSection, "NUM", int(list.size()));
    file.SetInt(kOneListSection, "LASTSEL", int(index));
    for (int n = 0; const saved_account& entry : list)
        file.SetText(kOneListSection, Format("ZH_%d", ++n),
                     Format("%s,%d,%d,", entry.account, entry.typeIndex, entry.branchIndex));
}

void SaveAccountsOfType(Profile& file, const entered_account& choice)
{
    const std::optional<numbered_list_keys> keys = KeysOfType(choice.type);
    if (!keys)
        return;
    std::vector<history_entry> history;
    for (const saved_account& entry : choice.listed)
        history.push_back({entry.account, entry.branchIndex});
    const history_entry current{choice.chosen.account, choice.chosen.branchIndex};
    WriteNumberedIniList(file, *keys, SaveComboHistory(history, current, kMaxSavedAccounts));
}

} // namespace

last_selections LoadLastSelections()
{
    const Profile file = TradeSettingsFile();
    return {.remember = file.Int(kSection, "SAVEZH") != 0,
            .protect = g_connectOptions.offerAccountProtection && file.Int(kSection, "ENCRYPTACCOUNT") != 0,
            .typeIndex = file.Int(kSection, "More_WhichWTType"),
            .branchIndex = file.Int(kSection, "More_YYBSEL"),
            .bankIndex = file.Int(kSection, "More_YHWTSEL"),
            .accountIndex = file.Int(kOneListSection, "LASTSEL")};
}

void SaveAccountProtection(bool protect)
{
    Profile file = TradeSettingsFile();
    file.SetInt(kSection, "ENCRYPTACCOUNT", protect);
    SaveSelections(std::move(file));
}

SavedAccounts LoadAccountList()
{
    const Profile file = TradeSettingsFile();
    SavedAccounts list;
    for (int n = 1; n <= std::min(file.Int(kOneListSection, "NUM"), kMaxSavedAccounts); ++n) {
        const QString line = file.Text(kOneListSection, Format("ZH_%d", n));
        if (const QString account = LeftGbk(GetCommaField(line, 1), kMaxAccountLength); !account.isEmpty())
            list.push_back({account, ParseInt(GetCommaField(line, 2)), ParseInt(GetCommaField(line, 3))});
    }
    return list;
}

SavedAccounts LoadAccountsOfType(AccountType type)
{
    SavedAccounts list;
    if (const std::optional<numbered_list_keys> keys = KeysOfType(type))
        for (const QString& line : ReadNumberedIniList(TradeSettingsFile(), *keys, kMaxSavedAccounts))
            if (const QString account = line.section(',', 0, 0); !account.isEmpty())
                list.push_back({.account = account, .branchIndex = ParseInt(line.section(',', 1))});
    return list;
}

void SaveAccounts(const entered_account& choice)
{
    Profile file = TradeSettingsFile();
    file.SetInt(kSection, "SAVEZH", choice.remember);
    file.SetInt(kSection, "More_WhichWTType", choice.chosen.typeIndex);
    if (!g_branchConfig.branches.empty())
        file.SetInt(kSection, "More_YYBSEL", choice.chosen.branchIndex);
    if (choice.type == AccountType::Bank)
        file.SetInt(kSection, "More_YHWTSEL", choice.chosen.branchIndex);

    if (choice.remember && g_connectOptions.saveAccountsInOneList)
        SaveAccountList(file, choice.listed, choice.chosen);
    else if (choice.remember)
        SaveAccountsOfType(file, choice);
    SaveSelections(std::move(file));
}
