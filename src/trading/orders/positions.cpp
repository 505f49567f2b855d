#include "trading/orders/positions.h"

#include "trading/pages/list_columns.h"
#include "trading/session/environment.h"
#include "trading/session/requests/query_requests.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/trade_session.h"

bool HasCurrentPositions()
{
    return !CurrentSession().positionsChanged && CurrentSession().positions.ReceivedLines() > 0;
}

bool FetchPositions(CPagedQuery& query, const shareholder& holder, uint16_t tag, StructId id)
{
    return query.Start(
        id, [=](int position) { return SendQuery({.id = id, .position = position, .holder = holder}, tag); });
}

bool StorePositions(CPagedQuery& query, const trade_answer& answer)
{
    const std::optional<CPagedQuery::Outcome> outcome = query.IsLoading() ? query.OnAnswer(answer) : std::nullopt;
    // Only the ordinary holdings stand for the account's shares; a failed fetch leaves those that were known, to be
    // fetched again.
    const bool ordinary = query.Asked() == StructId::Positions;
    if (outcome && ordinary && answer.session == g_nKhhIndex) {
        if (outcome->error.isEmpty())
            CurrentSession().positions = query.Answers();
        CurrentSession().positionsChanged = !outcome->error.isEmpty();
    }
    return outcome.has_value();
}

order_input HoldingOf(const WtLine& position)
{
    const auto text = [&](FieldId id) { return position.GetItemValueFromID(id); };
    return {.code = ExpandShortCode(text(FieldId::Code)),
            .holderCode = text(FieldId::HolderCode),
            .fundAccount = text(FieldId::FundAccount),
            .seat = text(FieldId::Seat),
            .availableQuantity = text(FieldId::AvailableQuantity)};
}

std::optional<RowIndex> FindPosition(const QString& code, const QString& holderCode)
{
    for (const CStoredAnswers::Row& row : CurrentSession().positions.Rows()) {
        const order_input holding = HoldingOf(row.line);
        if (holding.code == code && (holderCode.isEmpty() || holding.holderCode == holderCode) &&
            row.line.Int(FieldId::AvailableQuantity) > 0)
            return row.index;
    }
    return std::nullopt;
}

int64_t HeldQuantity(const CStoredAnswers& positions, const QString& code, const QString& holderCode)
{
    int64_t held = 0;
    for (const CStoredAnswers::Row& row : positions.Rows()) {
        const order_input holding = HoldingOf(row.line);
        if (holding.code == code && holding.holderCode == holderCode)
            held += std::max(0, row.line.Int(FieldId::AvailableQuantity));
    }
    return held;
}

QString HolderOfPositions(const CStoredAnswers& positions, const QString& code, const QString& chosen)
{
    QString holding;
    for (const CStoredAnswers::Row& row : positions.Rows()) {
        const order_input held = HoldingOf(row.line);
        if (held.code != code || row.line.Int(FieldId::AvailableQuantity) == 0)
            continue;
        holding = held.holderCode;
        if (holding == chosen)
            break;
    }
    return holding.isEmpty() ? chosen : holding;
}

sellable_holding ComputeMaxSellable(const QString& code, const QString& holderCode)
{
    const CTradeSession& account = CurrentSession();
    sellable_holding own;
    sellable_holding other;
    for (const CStoredAnswers::Row& row : account.positions.Rows()) {
        const order_input holding = HoldingOf(row.line);
        const int quantity = row.line.Int(FieldId::AvailableQuantity);
        if (holding.code != code || holding.holderCode != holderCode || quantity <= 0)
            continue;
        // That edition sells each position by itself, under its own fund account and seat: the first one is offered.
        if (g_edition == Edition::Wemb)
            return {quantity, holding.fundAccount, holding.seat};
        if (account.furtherAccounts.isEmpty() || holding.fundAccount == account.fundAccount)
            own = {own.quantity + quantity, {}, own.quantity ? own.seat : holding.seat};
        else if (other.quantity == 0)
            other = {quantity, holding.fundAccount, holding.seat};
    }
    return own.quantity > 0 ? own : other;
}

void TakeFromPositions(stock_order& order)
{
    const sellable_holding holding = ComputeMaxSellable(order.security.code, order.holder.code);
    order.fundAccount = holding.fundAccount;
    order.seat = holding.seat;
}

void FillPositionList(CQueryListCtrl& list, const std::function<bool(const WtLine&)>& shown)
{
    const query_columns columns = BuildColumns(StructId::Positions);
    std::vector<list_row> rows;
    for (const CStoredAnswers::Row& row : CurrentSession().positions.Rows()) {
        if (shown && !shown(row.line))
            continue;
        const double profit = row.line.GetItemValueFromID(FieldId::Profit).toDouble();
        rows.push_back({.cells = CellsOf(row.line, columns),
                        .color = profit > 0   ? Qt::red
                                 : profit < 0 ? Qt::blue
                                              : Qt::black,
                        .key = row.index});
    }
    list.SetColumns(ListColumnsOf(columns));
    list.SetRows(std::move(rows));
}
