#include "trading/pages/account_combos.h"

#include "trading/session/account_lists.h"
#include "trading/session/message_box.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/trade_session.h"

#include <QComboBox>

namespace {

const std::map<AccountType, const char*> kBoardNames = {
    {AccountType::ShenzhenA, "深A"},     {AccountType::ShanghaiA, "沪A"},  {AccountType::ShenzhenB, "深B"},
    {AccountType::ShanghaiB, "沪B"},     {AccountType::TransferA, "三板"}, {AccountType::TransferB, "三板B"},
    {AccountType::TransferHk, "三板港"},
};

bool Fetch(ListState state, bool (*request)(CTradeSession&), const char* failure)
{
    if (state != ListState::Loaded && !request(CurrentSession()))
        TradeMessageBox(failure, PromptIcon::Warning);
    return state == ListState::Loaded;
}

} // namespace

bool FetchHolderList()
{
    return Fetch(CurrentSession().holders.state, RequestHolderList, "获取股东信息信息失败!");
}

bool FetchBankList()
{
    return Fetch(CurrentSession().banks.state, RequestBankList, "获取银行信息失败!");
}

void FillHolderCombo(QComboBox& combo)
{
    const holder_list& holders = CurrentSession().holders;
    combo.clear();
    for (int index = 0; index < std::ssize(holders.entries); ++index)
        if (const holder_entry& holder = holders.entries[index]; kBoardNames.contains(holder.type))
            combo.addItem(kBoardNames.at(holder.type) + (' ' + holder.code), index);
    combo.setCurrentIndex(std::max(combo.findData(holders.current), 0));
    TakeHolderFromCombo(combo);
}

void TakeHolderFromCombo(const QComboBox& combo)
{
    if (combo.currentIndex() >= 0)
        CurrentSession().holders.current = combo.currentData().toInt();
}

bool SelectHolderInCombo(QComboBox& combo, const QString& holderCode)
{
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    for (int item = 0; item < combo.count(); ++item) {
        const size_t index = combo.itemData(item).toUInt();
        if (index < entries.size() && entries[index].code == holderCode) {
            combo.setCurrentIndex(item);
            TakeHolderFromCombo(combo);
            return true;
        }
    }
    return false;
}

holder_entry HolderOfCombo(const QComboBox& combo)
{
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    const size_t index = combo.currentIndex() >= 0 ? combo.currentData().toUInt() : entries.size();
    return index < entries.size() ? entries[index] : holder_entry();
}

void FillBankCombo(QComboBox& combo)
{
    combo.clear();
    for (const bank_entry& bank : CurrentSession().banks.entries)
        combo.addItem(bank.code + ' ' + bank.name, bank.code);
}

std::optional<shareholder> SelectHolderForCode(const shareholder& preferred, const QString& code)
{
    AccountType type = GetCodeKind(code);
    if (type == AccountType::None || type == preferred.type)
        return preferred;
    if (type == AccountType::ShenzhenBondFutures)
        type = AccountType::ShenzhenA;
    else if (type == AccountType::ShanghaiBondFutures)
        type = AccountType::ShanghaiA;
    const auto& defaults = CurrentSession().holders.defaults;
    return defaults.contains(type) ? std::optional(shareholder(type, defaults.at(type))) : std::nullopt;
}
