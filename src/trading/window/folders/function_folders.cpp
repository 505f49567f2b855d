#include "trading/window/folders/function_folders.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "trading/pages/page_table.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

namespace {

using Items = std::vector<function_item>;
using S = StructId;
using P = PageId;
using I = TreeIcon;

constexpr int kFirstStockIndex = 5;
constexpr int kFirstFundIndex = 51;
constexpr int kFirstCreditIndex = 120;
constexpr int kMaxWebNameWidth = 128;

bool IsOneOf(int function, std::initializer_list<StructId> ids)
{
    return std::ranges::count(ids, function, [](StructId id) { return int(id); }) > 0;
}

bool IsWithin(int function, int first, int last)
{
    return function >= first && function <= last;
}

// These have a page of their own, or stand in another folder.
bool IsPlainQuery(int function)
{
    const bool elsewhere = IsWithin(function, 2100, 4099) || IsWithin(function, 5500, 5999) ||
                           IsOneOf(function, {S(4100), S(4102), S(4106), S(4110)});
    return !elsewhere &&
           !IsOneOf(function, {S::Login, S::Quote, S::ChangeTradePassword, S::ChangeFundPassword, S::CancelOrder,
                               S::Order, S::ConvertibleBond, S::BankTransfer, S::BankTransfers, S::BankBalance,
                               S::BankAccounts, S::BankList, S::CancellableOrders, S::HolderList, S::EtfOrder});
}

function_item If(bool offered, function_item item)
{
    return offered ? std::move(item) : function_item();
}

function_item Group(const QString& text, Items children, TreeIcon icon = I::Group)
{
    return {text, P::None, icon, std::move(children)};
}

function_item QueryGroup(Items children)
{
    return Group("查询", std::move(children), I::QueryGroup);
}

Items operator+(Items first, const Items& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

QString WithKey(const QString& text, const char* key)
{
    return g_shellMode ? Format("%s[%s]", text, key) : text;
}

bool CanOpen(PageId page)
{
    if (page == P::StockPool || page == P::WarningOrders)
        return !g_shellMode;
    return page == P::AccountDiagnosis || FindPageKind(page);
}

void Prune(Items& items)
{
    for (function_item& item : items)
        Prune(item.children);
    std::erase_if(items, [](const function_item& item) { return item.children.empty() && !CanOpen(item.page); });
}

// Numbers the queries of a family of trees, past the indexes that mark a cancel list.
class QueryCounter {
public:
    explicit QueryCounter(int first) : m_next(first) {}

    PageId Next(auto function)
    {
        while (IsCancelListIndex(m_next))
            ++m_next;
        return QueryPageId(function, m_next++);
    }

private:
    int m_next;
};

class FolderBuilder {
public:
    FolderBuilder()
    {
        for (const query_function& function : g_serverOptions.queryFunctions)
            if (std::in_range<uint16_t>(function.id) && m_account.tradeDict.HasStruct(S(function.id)))
                m_listed.push_back(function);
    }

    std::vector<function_folder> Build()
    {
        const bool services = !g_singleAccountOnly && (m_yotr || g_edition == Edition::Fulm ||
                                                       m_offered.serviceFolder || m_account.security.centreHasService);
        std::vector<function_folder> folders{{FolderId::Stocks, "股票", StockItems()}};
        if (m_account.fundBusiness)
            folders.push_back({FolderId::Funds, g_serverOptions.fundFolderOption ? "开放式基金" : "基金", FundItems()});
        if (m_account.creditAccount)
            folders.push_back({FolderId::Credit, "融资融券", CreditItems()});
        if (m_account.futuresBusiness)
            folders.push_back({FolderId::Futures, "期货", FuturesItems()});
        if (m_yotr)
            folders.push_back({FolderId::Wealth, "理财", WealthItems()});
        if (services)
            folders.push_back({FolderId::Services, "服务", ServiceItems()});
        return folders;
    }

private:
    bool Lists(std::initializer_list<StructId> ids) const
    {
        return std::ranges::any_of(m_listed, [&](const query_function& function) { return IsOneOf(function.id, ids); });
    }

    Items Queries(QueryCounter& counter, TreeIcon icon, const std::function<bool(int)>& wanted) const
    {
        Items items;
        for (const query_function& function : m_listed)
            if (wanted(function.id))
                items.push_back({function.id == int(S::TodayTrades) ? WithKey(function.name, "F10") : function.name,
                                 counter.Next(function.id), icon});
        return items;
    }

    Items Queries(QueryCounter& counter, TreeIcon icon, std::initializer_list<StructId> ids) const
    {
        return Queries(counter, icon, [&](int function) { return IsOneOf(function, ids); });
    }

    function_item MainQueries(bool futures)
    {
        // The positions stand under the money lines already.
        const bool positions = !m_account.tradeDict.HasStruct(S::Funds) || (futures && m_account.futuresOnly);
        return QueryGroup(Items{{"资金股份", kFundsAndPositionsPage, I::Query}} +
                          Queries(m_stockQueries, I::Query, [=](int function) {
                              return IsPlainQuery(function) && (positions || function != int(S::Positions)) &&
                                     (futures || function != int(S::ClientInfo));
                          }));
    }

    function_item BankGroup(const char* name, const char* transfer, const char* history)
    {
        return Group(name, {If(Lists({S::BankTransfer}), {transfer, P::BankTransfer}),
                            If(Lists({S::BankTransfers}), {history, m_stockQueries.Next(S::BankTransfers)}),
                            If(Lists({S::BankBalance}), {"银行余额", P::BankBalance})});
    }

    function_item PasswordItem() const
    {
        return If(Lists({S::ChangeTradePassword, S::ChangeFundPassword}), {"修改密码", P::ChangePassword, I::Password});
    }

    function_item SecurityItem() const
    {
        return If(m_account.security.centreHasService, {"安全管理", P::SecurityService, I::Security});
    }

    Items StockItems()
    {
        const bool batches = m_account.holders.HasSeveralOfOneType();
        return {
            {WithKey("买入", "F1"), P::Buy, I::Buy},
            {WithKey("卖出", "F2"), P::Sell, I::Sell},
            If(g_serverOptions.singleMarketOrders, {"市价买入", P::MarketBuy, I::Buy}),
            If(g_serverOptions.singleMarketOrders, {"市价卖出", P::MarketSell, I::Sell}),
            If(batches, {"批量买入", P::BatchBuy, I::Buy}),
            If(batches, {"批量卖出", P::BatchSell, I::Sell}),
            If(!g_singleAccountOnly && m_offered.linkedOrders, {"对买对卖", P::BuyAndSell, I::Swap}),
            If(m_offered.parkedOrders, {"预埋单", P::ParkedOrders, I::Parked}),
            {WithKey("撤单", "F3"), kCancelListPage, I::Cancel},
            MainQueries(false),
            If(m_yotr, Group("组合单", Items{{"组合单买卖", P::PortfolioBasket}} +
                                           Queries(m_stockQueries, I::Business,
                                                   {S::PortfolioHoldings, S::PortfolioOrders, S::PortfolioTrades,
                                                    S::PortfolioHistory}))),
            If(!g_singleAccountOnly && m_offered.portfolios,
               Group("自定义组合单", {{"自定义组合单", P::CustomPortfolio}, {"自定义组合单买卖", P::PortfolioOrder}})),
            If(m_yotr, EtfGroup()),
            OtherBusiness(),
            BankGroup("银证业务", "银证转帐", "转帐查询"),
            {"预警委托", P::WarningOrders, I::Warning},
            PasswordItem(),
            {"股东列表", P::HolderList, I::Holders},
            If(g_singleAccountOnly, SecurityItem()),
        };
    }

    function_item EtfGroup()
    {
        return Group("ETF业务", Items{{"ETF篮子买卖", P::EtfBasket},
                                      {"ETF申购赎回", P::EtfOrder},
                                      If(m_offered.etfStockSubscription, {"ETF股票认购", P::EtfStockSubscription})} +
                                    Queries(m_stockQueries, I::Business,
                                            {S::EtfBasketOrders, S::EtfBasketTrades, S::EtfStrategies}));
    }

    function_item OtherBusiness() const
    {
        const offered_functions& f = m_offered;
        return Group("其他业务",
                     {
                         If(f.listedFunds, {"交易所基金申赎", P::ListedFunds}),
                         If(f.etf, {"ETF申购赎回", P::EtfOrder}),
                         If(f.etfStockSubscription && !m_yotr, {"ETF股票认购", P::EtfStockSubscription}),
                         If(f.warrantExercise, {"权证行权", P::WarrantExercise}),
                         If(f.convertibleBonds || Lists({S::ConvertibleBond}), {"转股回售", P::ConvertibleBonds}),
                         If(f.openBusiness, {"开通业务", P::Agreements}),
                         If(Lists({S::ClientInfo}), {"修改资料", P::ClientInfo}),
                         If(f.designatedTrading, {"指定交易", P::DesignatedTrading}),
                     });
    }

    Items FundItems()
    {
        const S orders = g_serverOptions.fundCancelUsesTodayQuery ? S::TodayFundOrders : S::FundOrders;
        const Items shares{{"基金份额", m_fundQueries.Next(S::FundShares), I::Query}};
        return {
            {"基金认购", P::FundSubscription, I::Buy},
            {"基金申购", P::FundPurchase, I::Buy},
            {"基金赎回", P::FundRedemption, I::Sell},
            {"基金撤单", QueryPageId(orders, kFundCancelIndex), I::Cancel},
            {"基金转换", P::FundConversion, I::Swap},
            If(Lists({S::SetDividendMethod, S::DividendMethod}), {"基金分红设置", P::FundDividendMethod, I::Money}),
            Group("预约", {If(m_offered.fundBookedSubscription, {"预约认购", P::BookedFundSubscription}),
                           If(m_offered.fundBookedPurchase, {"预约申购", P::BookedFundPurchase}),
                           If(m_offered.fundBookedRedemption, {"预约赎回", P::BookedFundRedemption})}),
            QueryGroup(shares + Queries(m_fundQueries, I::Query,
                                        {S::FundOrders, S::FundTrades, S::FundList, S::FundCompanies, S::AccountExtras,
                                         S::FundDividends, S::TodayFundOrders, S::FundPlans, S::FundHistory})),
            If(m_offered.fundAccountOpening, Group("基金交易帐户", {{"开户", P::OpenFundAccount}})),
        };
    }

    Items WealthItems()
    {
        const S orders = g_serverOptions.fundCancelUsesTodayQuery ? S::TodayWealthOrders : S::WealthOrders;
        return {
            {"理财开户", P::OpenWealthAccount, I::Query},
            {"参与理财", P::JoinWealth, I::Query},
            {"退出理财", P::LeaveWealth, I::Query},
            {"理财撤单", QueryPageId(orders, kWealthCancelIndex), I::Cancel},
            QueryGroup(Queries(m_fundQueries, I::Query,
                               {S::WealthShares, S::WealthOrders, S::WealthTrades, S::TodayWealthOrders, S::WealthList,
                                S::WealthAccounts})),
        };
    }

    Items CreditItems()
    {
        return {
            {"融资买入", P::MarginBuy, I::Buy},
            {"融券卖出", P::ShortSell, I::Sell},
            {"买券还券", P::BuyToCover, I::Cover},
            {"现券还券", P::ReturnShares, I::Return},
            If(!m_yotr, {"现金还款", P::RepayCash, I::Money}),
            If(!m_yotr, {"担保品划转", P::CollateralTransfer, I::Swap}),
            If(!m_yotr, {"余券划转", P::SurplusTransfer, I::Swap}),
            QueryGroup(
                Queries(m_creditQueries, I::Business, [](int function) { return IsWithin(function, 3200, 3299); })),
        };
    }

    Items FuturesItems()
    {
        return {
            {"买卖委托", P::FuturesOrder, I::Buy},         {"撤单", kCancelListPage, I::Cancel},
            {"预埋单", P::ParkedFuturesOrders, I::Parked}, {"条件单", P::ConditionalOrder, I::Condition},
            {"结算单", P::FuturesStatement, I::Money},     MainQueries(true),
            BankGroup("银期业务", "银期转帐", "银行流水"), PasswordItem(),
        };
    }

    bool HasStockPool() const
    {
        const char* file = m_yotr ? "vora_wy.cfg" : g_edition == Edition::Fulm ? "vora_ke.cfg" : nullptr;
        return file && Profile(g_tradeUserDir + file).Int("Group", "Num") > 0;
    }

    Items ServiceItems() const
    {
        const Profile broker(BrokerConfigPath());
        Items items{
            SecurityItem(),
            If(m_offered.websiteRegistration, {"网站用户绑定", P::WebUserBinding, I::Query}),
            If(HasStockPool(), {"股票池", P::StockPool, I::Query}),
            If(!broker.Text("GPDiagnose", "URL").isEmpty(), {"个股评价", P::StockDiagnosis, I::Query}),
            If(!broker.Text("ZHDiagnose", "URL").isEmpty(), {"帐户评价", P::AccountDiagnosis, I::Query}),
        };
        const int count = std::min(broker.Int("WTURL", "URLNum"), int(P::LastWebPage) - int(P::FirstWebPage));
        for (int n = 1; n <= count; ++n) {
            const QString name = LeftGbk(broker.Text("WTURL", Format("URLName%02d", n)), kMaxWebNameWidth);
            items.push_back(If(!name.isEmpty(), {name, PageId(int(P::FirstWebPage) + n), I::Web}));
        }
        return items;
    }

    const trade_account& m_account = MainSession();
    const offered_functions& m_offered = g_serverOptions.functions;
    const bool m_yotr = g_edition == Edition::Yotr;
    std::vector<query_function> m_listed; // those of the centre's list that the dictionary knows
    QueryCounter m_stockQueries{kFirstStockIndex};
    QueryCounter m_fundQueries{kFirstFundIndex};
    QueryCounter m_creditQueries{kFirstCreditIndex};
};

void AppendEntries(const function_folder& folder, const Items& items, std::vector<function_entry>& entries)
{
    for (const function_item& item : items) {
        if (item.children.empty())
            entries.push_back({folder.id, folder.id == FolderId::Credit ? "信用" : folder.name, item.text, item.page});
        AppendEntries(folder, item.children, entries);
    }
}

} // namespace

std::vector<function_folder> BuildFolders()
{
    std::vector<function_folder> folders = FolderBuilder().Build();
    for (function_folder& folder : folders)
        Prune(folder.items);
    std::erase_if(folders,
                  [](const function_folder& folder) { return folder.items.empty() && folder.id != FolderId::Stocks; });
    return folders;
}

std::vector<function_entry> ListFunctions(const std::vector<function_folder>& folders)
{
    std::vector<function_entry> entries;
    for (const function_folder& folder : folders)
        AppendEntries(folder, folder.items, entries);
    return entries;
}
