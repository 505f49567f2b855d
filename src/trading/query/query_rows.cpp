#include "trading/query/query_rows.h"

#include "platform/clock.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QHash>

#include <cmath>

namespace {

using F = FieldId;

constexpr QColor kNavy(0, 0, 0x80);
constexpr int kOwedHolding = 10; // of F::HoldingKind

QColor ColorOfSign(double value)
{
    return value > 0 ? Qt::red : value < 0 ? Qt::blue : Qt::black;
}

// Nothing keeps the colour of the row before.
std::optional<QColor> ColorOf(StructId query, const WtLine& line)
{
    using enum StructId;
    const auto pick = [&](F id, std::initializer_list<QColor> colors) {
        const size_t value = size_t(line.Int(id));
        return value < colors.size() ? std::optional(colors.begin()[value]) : std::nullopt;
    };
    if (IsOneOf(query, {Positions, FundShares, AccountSummary, ProfitAndLoss}))
        return ColorOfSign(line.Double(F::Profit));
    if (IsOneOf(query, {FundList, FundCompanies}))
        return QColor(line.Int(F::FundFlag) == 1 ? Qt::red : Qt::blue);
    if (IsOneOf(query, {CancellableOrders,
                        TodayOrders,
                        HistoryOrders,
                        DayOrders,
                        TodayTrades,
                        HistoryTrades,
                        DayTrades,
                        Allotments,
                        PendingOrders,
                        OrderSummary,
                        TradeSummary,
                        OtherOrders,
                        FundOrders,
                        FundTrades,
                        FundDividends,
                        TodayFundOrders,
                        FundPlans,
                        FundHistory,
                        FundSettlements,
                        WealthOrders,
                        WealthTrades,
                        TodayWealthOrders,
                        EtfComponents,
                        EtfComponentHoldings,
                        EtfBasketOrders,
                        EtfBasketOrderDetails,
                        PortfolioHistory,
                        PortfolioHistoryDetails,
                        PortfolioOrderDetails,
                        PortfolioTradeDetails}))
        return pick(F::Operation, {Qt::red, Qt::blue, Qt::black, kNavy, kNavy, kNavy, Qt::red, Qt::blue, Qt::black});
    if (query == BankTransfers)
        return pick(F::Currency, {Qt::red, Qt::blue, Qt::black});
    if (IsOneOf(query, {MoneyMovements, MoneyHistory, Settlements, FuturesMoneyMovements}))
        return ColorOfSign(line.Double(F::MovedAmount));
    return kNavy;
}

bool CanBeCancelledToday(const WtLine& fundOrder)
{
    return fundOrder.Int(F::Cancelled) != 1 &&
           (!g_serverOptions.fundCancelShowsToday || fundOrder.Int(F::OrderDate) == Clock::Today());
}

bool IsCodeField(F id)
{
    return IsOneOf(id, {F::Code, F::FundCode, F::BasketCode});
}

bool IsNameField(F id)
{
    return IsOneOf(id, {F::Name, F::FundName, F::BasketName});
}

bool IsIdentityField(F id)
{
    return IsCodeField(id) || IsNameField(id) ||
           IsOneOf(id, {F::Market, F::MarketName, F::HolderCode, F::HolderName, F::OperationText, F::StatusText,
                        F::BusinessName, F::CompanyAccount, F::FundAccountState});
}

bool IsCount(F id)
{
    return IsOneOf(int(id), {98,  144, 152, 160, 162, 172, 174, 175, 200, 201, 215, 404,
                             410, 413, 415, 421, 428, 438, 439, 440, 441, 629, 631});
}

bool IsAmount(F id)
{
    return IsOneOf(int(id), {154, 198, 204, 205, 206, 207, 209, 210, 212, 300, 301, 302, 303, 304, 350,
                             351, 405, 416, 419, 420, 432, 433, 434, 435, 436, 437, 526, 630, 632});
}

// The quantity by which a price is averaged; nothing for any other field.
std::optional<F> WeightOf(F price)
{
    switch (price) {
    case F::Price: return F::Quantity;
    case F::TradedPrice: return F::TradedQuantity;
    case F::CostPrice: return F::AvailableQuantity;
    default: return std::nullopt;
    }
}

using Lines = std::vector<const WtLine*>;

QString AveragePrice(const Lines& lines, F price)
{
    double quantity = 0;
    double amount = 0;
    for (const WtLine* line : lines) {
        if (price == F::TradedPrice && line != lines.front() && !IsOneOf(line->Int(F::Operation), {0, 1}))
            continue;
        quantity += line->Double(*WeightOf(price));
        amount += line->Double(*WeightOf(price)) * line->Double(price);
    }
    const WtLine& first = *lines.front();
    return quantity == 0 ? first.GetItemValueFromID(price)
                         : PriceToText(amount / quantity, GetTradePriceDecimals(first.GetItemValueFromID(F::Code)));
}

// Nothing for a field that does not add up.
std::optional<QString> Total(const Lines& lines, F id)
{
    if (!IsCount(id) && !IsAmount(id))
        return std::nullopt;
    const F source = id == F::GiveUpQuantity ? F::AllottedQuantity : id;
    if (lines.size() == 1)
        return lines.front()->GetItemValueFromID(source);
    double sum = 0;
    for (const WtLine* line : lines)
        sum += IsCount(id) ? std::trunc(line->Double(source)) : line->Double(source);
    return QString::number(sum, 'f', IsCount(id) ? 0 : 3);
}

class Grouper {
public:
    Grouper(StructId query, const query_columns& columns, const summary_settings& summary)
        : m_query(query), m_columns(columns), m_summary(summary)
    {
        for (const int column : summary.groupColumns)
            m_groupBy.push_back(columns[column]);
        m_totalsOnly = std::ranges::none_of(m_groupBy, IsIdentityField, &query_column::id);
    }

    void Add(const WtLine& line)
    {
        const bool cancellation =
            m_summary.averagePrices && m_query == StructId::TodayTrades && line.Double(F::TradedPrice) == 0;
        if (m_groupBy.empty() || cancellation)
            return;
        const QStringList key = m_totalsOnly ? QStringList() : CellsOf(line, m_groupBy);
        if (!m_groupOf.contains(key)) {
            m_groupOf[key] = m_groups.size();
            m_groups.emplace_back();
        }
        m_groups[m_groupOf[key]].push_back(&line);
    }

    void AppendRows(std::vector<list_row>& rows) const
    {
        for (int64_t key = -1; const Lines& lines : m_groups) {
            list_row row{.cells = CellsOf(*lines.front(), m_columns), .color = Qt::blue, .key = key--};
            for (int column = 0; column < row.cells.size(); ++column)
                row.cells[column] = Cell(lines, m_columns[column].id, row.cells[column]);
            rows.push_back(std::move(row));
        }
    }

private:
    QString Cell(const Lines& lines, F id, const QString& first) const
    {
        const bool groupsBy = ColumnOf(id, m_groupBy) >= 0;
        if (m_totalsOnly) {
            const bool blank =
                !groupsBy || WeightOf(id) || IsOneOf(id, {F::ContractNumber, F::TradeNumber, F::LastPrice});
            return blank ? QString() : Total(lines, id).value_or(first);
        }
        if (groupsBy)
            return first;
        if ((WeightOf(id) || id == F::LastPrice) && !m_summary.averagePrices)
            return {};
        if (WeightOf(id) && (id != F::CostPrice || m_query != StructId::PortfolioHoldings))
            return AveragePrice(lines, id);
        return Total(lines, id).value_or(IsSummedFieldId(id) ? first : QString());
    }

    const StructId m_query;
    const query_columns& m_columns;
    const summary_settings& m_summary;
    query_columns m_groupBy;
    bool m_totalsOnly = false; // one row, with the totals of the chosen columns
    std::vector<Lines> m_groups;
    QHash<QStringList, size_t> m_groupOf;
};

struct money_sums {
    double balance = 0;
    double available = 0;
    double inTransit = 0;
    double marketValue = 0;
    double assets = 0;
    double profit = 0;
};

std::optional<TradeCurrency> CurrencyOf(const WtLine& holding)
{
    return CurrencyOfAccountType(CurrentSession().futuresOnly ? AccountType(holding.Int(F::Market))
                                                              : GetCodeKind(holding.GetItemValueFromID(F::Code)));
}

money_sums SumMoney(const query_traits& traits, const CStoredAnswers& holdings, const CWtCommon& funds,
                    TradeCurrency currency)
{
    money_sums sums;
    for (const auto& [index, line] : holdings.Rows()) {
        // Fund shares have no exchange code, and are in renminbi.
        const bool plainFund = !traits.fundsAndPositions && line.GetItemValueFromID(F::Code).isEmpty();
        if ((plainFund ? TradeCurrency::Renminbi : CurrencyOf(line)) != currency)
            continue;
        const double value = line.Double(F::MarketValue);
        sums.marketValue += value;
        sums.profit += line.Double(F::Profit);
        sums.assets += traits.fundsAndPositions && line.Int(F::HoldingKind) == kOwedHolding ? -value : value;
    }
    const bool centreGivesAssets = traits.fundsAndPositions && g_serverOptions.gtAssets;
    if (centreGivesAssets)
        sums.assets = 0;
    for (const WtLine& line : funds.Lines()) {
        if (line.Int(F::Currency) != int(currency))
            continue;
        sums.balance += line.Double(F::Balance);
        sums.available += line.Double(F::Available);
        sums.inTransit += line.Double(F::InTransit);
        if (centreGivesAssets)
            sums.assets = line.Double(F::TotalAssets);
        else
            sums.assets += line.Double(F::Available) + line.Double(F::InTransit) + line.Double(F::FrozenAmount);
    }
    return sums;
}

} // namespace

summary_settings SummaryOf(const query_columns& columns, std::vector<int> chosen, bool summaryOnly)
{
    const auto isChosen = [&](bool (*kind)(F)) {
        return std::ranges::any_of(chosen, [&](int column) { return kind(columns[column].id); });
    };
    const bool code = isChosen(IsCodeField);
    const bool name = isChosen(IsNameField);
    for (int column = int(columns.size()) - 1; column >= 0 && code != name; --column) {
        if ((code ? IsNameField : IsCodeField)(columns[column].id)) {
            chosen.push_back(column);
            break;
        }
    }
    return {chosen, code || name, summaryOnly && !chosen.empty()};
}

std::vector<list_row> BuildRows(const query_traits& traits, const CStoredAnswers& answers, const query_columns& columns,
                                TradeCurrency currency, const summary_settings& summary)
{
    std::vector<list_row> rows;
    Grouper groups(traits.query, columns, summary);
    const int giveUpColumn = ColumnOf(F::GiveUpQuantity, columns);
    const bool summaryOnly = summary.summaryOnly && traits.query != StructId::AccountSummary;
    QColor color = Qt::black;
    for (const auto& [index, line] : answers.Rows()) {
        if (currency != TradeCurrency::All && line.Int(F::Currency) != int(currency))
            continue;
        if (traits.fundCancelList && !CanBeCancelledToday(line))
            continue;
        groups.Add(line);
        if (summaryOnly)
            continue;
        color = ColorOf(traits.query, line).value_or(color);
        rows.push_back({.cells = CellsOf(line, columns), .color = color, .key = index});
        if (traits.checkBoxes)
            rows.back().checked = false;
        if (giveUpColumn >= 0)
            rows.back().cellColors[giveUpColumn] = Qt::blue;
    }
    groups.AppendRows(rows);
    return rows;
}

std::vector<money_line> BuildMoneyLines(const query_traits& traits, const CStoredAnswers& holdings,
                                        const CWtCommon& funds)
{
    const auto fields = CurrentSession().tradeDict.GetFieldIDs(AnswerOf(StructId::Funds));
    std::vector<money_line> lines{{"人民币", 2}, {"美  元", 3}, {"港  币", 2}};
    for (int currency = 0; money_line & line : lines) {
        const money_sums sums = SumMoney(traits, holdings, funds, TradeCurrency(currency++));
        line.amounts = {{"余额", sums.balance}, {"可用", sums.available}};
        if (traits.fundsAndPositions && std::ranges::count(fields, F::InTransit) > 0)
            line.amounts.push_back({kInTransitLabel, sums.inTransit});
        line.amounts.push_back({traits.fundsAndPositions ? "市值" : "基金市值", sums.marketValue});
        line.amounts.push_back({"资产", sums.assets});
        if (traits.fundsAndPositions)
            line.amounts.push_back({"盈亏", sums.profit});
    }
    return lines;
}
