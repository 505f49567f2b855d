#include "practice/centre/books/customer.h"

#include <algorithm>

namespace practice::centre {

namespace {

template <typename Item>
Item* FindIf(std::vector<Item>& items, const auto& matches)
{
    const auto found = std::ranges::find_if(items, matches);
    return found == items.end() ? nullptr : &*found;
}

} // namespace

Cash& Customer::CashOf(const Holder& holder)
{
    return FindFundAccount(holder.fundAccount)->cash[CurrencyOf(holder.board)];
}

FundAccount* Customer::FindFundAccount(const QString& number)
{
    return FindIf(fundAccounts, [&](const FundAccount& account) { return account.number == number; });
}

Holder* Customer::FindHolder(const QString& code)
{
    return FindIf(holders, [&](const Holder& holder) { return holder.code == code; });
}

Position* Customer::FindPosition(const Holder& holder, const QString& code)
{
    return FindIf(positions, [&](const Position& position) {
        return position.code == code && position.holder.code == holder.code &&
               position.holder.fundAccount == holder.fundAccount;
    });
}

Position& Customer::AddShares(const Holder& holder, const QString& code, int64_t quantity, Money cost)
{
    Position* position = FindPosition(holder, code);
    if (!position)
        position = &positions.emplace_back(Position{holder, code});
    position->quantity += quantity;
    position->cost += cost;
    return *position;
}

Money Customer::TakeShares(const Holder& holder, const QString& code, int64_t quantity)
{
    Position& position = *FindPosition(holder, code);
    const Money cost =
        quantity >= position.quantity ? position.cost : ShareOf(position.cost, quantity, position.quantity);
    position.cost -= cost;
    position.quantity -= quantity;
    std::erase_if(positions, [](const Position& held) { return held.quantity <= 0; });
    return cost;
}

} // namespace practice::centre
