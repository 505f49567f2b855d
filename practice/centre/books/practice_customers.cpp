#include "practice/centre/books/practice_customers.h"

#include "platform/clock.h"
#include "practice/centre/books/books.h"

#include <algorithm>

namespace practice::centre {

namespace {

constexpr int kHistoryDays = 28;
constexpr int kDefaultHistoryOrders = 40;
constexpr int kOpeningSecond = (9 * 60 + 30) * 60;
constexpr int kMorningSeconds = 2 * 60 * 60;

int DaysAgo(int days)
{
    return DateNumber(DateOf(Clock::Today()).addDays(-days));
}

// A percentage of the previous close, on the tick.
Money PriceAt(const Listing& listing, int percent)
{
    return listing.previousClose * percent / 100 / listing.Tick() * listing.Tick();
}

Customer MakeCustomer(const QString& name, const std::vector<FundAccount>& accounts)
{
    Customer customer;
    customer.name = name;
    customer.fundAccounts = accounts;
    customer.tradePassword = "135790";
    customer.fundPassword = "246801";
    customer.banks = {{"1001", "模拟第一银行"},
                      {"1002", "模拟第二银行", kNoPassword, kFundPasswordOnly, -1},
                      {"1003", "模拟第三银行", kBankPasswordOnly, kBankPasswordOnly, kFundPasswordOnly}};
    customer.banks[0].balances = {500'000 * kYuan, 20'000 * kYuan, 30'000 * kYuan};
    customer.banks[1].balances = {80'000 * kYuan, 0, 0};
    customer.banks[2].balances = {1'000 * kYuan, 0, 0};
    customer.details = {name,          "110101198001010011",   "010-62345678",
                        "13900000001", "customer@example.com", "北京市海淀区模拟路1号",
                        "100080"};
    customer.businessDate = Clock::Today();
    return customer;
}

FundAccount MakeFundAccount(const QString& number, int yuan, int usDollars, int hongKongDollars)
{
    return {number, {Cash{yuan * kYuan}, Cash{usDollars * kYuan}, Cash{hongKongDollars * kYuan}}};
}

void AddHolders(Customer& customer, const QString& fundAccount, Board board, const QStringList& codes)
{
    for (const QString& code : codes)
        customer.holders.push_back({code, board, fundAccount});
}

struct Holding {
    const char* holder;
    const char* code;
    int quantity;
    int costPercent; // of the previous close
};

void Hold(Customer& customer, const Exchanges& exchanges, std::initializer_list<Holding> holdings)
{
    for (const Holding& holding : holdings) {
        const Holder& holder = *customer.FindHolder(holding.holder);
        const Listing listing = exchanges.Find(holder.board, holding.code).value();
        const Money cost = (PriceAt(listing, holding.costPercent) + listing.interest) * holding.quantity;
        customer.positions.push_back({holder, listing.code, holding.quantity, cost});
    }
}

Customer FirstCustomer(const Exchanges& exchanges)
{
    const QString account = "10000001";
    Customer customer = MakeCustomer("张三", {MakeFundAccount(account, 5'000'000, 20'000, 100'000)});
    AddHolders(customer, account, Board::ShanghaiA, {"A100000001", "A100000002", "A100000003"});
    // Two of them are not yet designated to the firm.
    customer.FindHolder("A100000002")->designated = false;
    customer.FindHolder("A100000003")->designated = false;
    AddHolders(customer, account, Board::ShenzhenA, {"0100000001", "0100000002"});
    AddHolders(customer, account, Board::ShanghaiB, {"C100000001"});
    AddHolders(customer, account, Board::ShenzhenB, {"2100000001"});

    Hold(customer, exchanges,
         {{"A100000001", "600036", 5000, 85},
          {"A100000002", "600036", 3000, 90},
          {"A100000003", "600036", 2000, 115},
          {"A100000001", "600019", 40'000, 118},
          {"A100000001", "010107", 1000, 99},
          {"A100000001", "580000", 10'000, 70},
          {"0100000001", "000001", 2050, 80},
          {"0100000002", "000002", 6000, 125},
          {"C100000001", "900901", 1000, 88},
          {"2100000001", "200002", 1000, 112}});

    customer.allotments = {{*customer.FindHolder("A100000001"), "730801", "模拟申购", 8800, 1000, DaysAgo(1)},
                           {*customer.FindHolder("0100000001"), "003801", "模拟配售", 12'500, 500, DaysAgo(1)}};
    customer.fundHoldings = {{"880001", 20'000, 21'000 * kYuan}, {"880101", 10'000, 10'000 * kYuan}};
    customer.fundOrders = {{9001, "880001", "模拟成长基金", 5000 * kYuan, Clock::Today()},
                           {9002, "880002", "模拟债券基金", 2000 * kYuan, Clock::Today()}};
    customer.wealthOrders = {{9004, "880101", "模拟稳健理财", 50'000 * kYuan, Clock::Today()}};
    customer.subscriptions = {{9003, "510801", "模拟ETF认购", 10'000 * kYuan, Clock::Today()}};
    customer.transfers = {{{DaysAgo(3), kOpeningSecond}, customer.banks[0], 200'000 * kYuan},
                          {{Clock::Today(), kOpeningSecond}, customer.banks[0], -10'000 * kYuan}};
    return customer;
}

Customer SecondCustomer(const Exchanges& exchanges)
{
    const QString main = "10000002", further = "10000003";
    Customer customer =
        MakeCustomer("李四", {MakeFundAccount(main, 800'000, 5000, 30'000), MakeFundAccount(further, 200'000, 0, 0)});
    AddHolders(customer, main, Board::ShanghaiA, {"A200000001", "A200000002"});
    AddHolders(customer, main, Board::ShenzhenA, {"0200000001"});
    AddHolders(customer, further, Board::ShenzhenA, {"0200000002"});

    Hold(customer, exchanges, {{"A200000001", "600028", 800, 92}, {"0200000002", "000858", 600, 108}});
    customer.transfers = {{{DaysAgo(5), kOpeningSecond}, customer.banks[1], 50'000 * kYuan}};
    return customer;
}

// Trades on credit and in futures besides shares.
Customer CreditCustomer(const Exchanges& exchanges)
{
    const QString account = "10000005";
    Customer customer = MakeCustomer("王五", {MakeFundAccount(account, 300'000, 0, 0)});
    AddHolders(customer, account, Board::ShanghaiA, {"A500000001"});
    AddHolders(customer, account, Board::ShenzhenA, {"0500000001"});
    AddHolders(customer, account, Board::Futures, {"F500000001"});
    Hold(customer, exchanges,
         {{"A500000001", "600036", 2000, 95}, {"A500000001", "110036", 200, 98}, {"0500000001", "125002", 100, 102}});
    customer.credit = CreditBook{.creditLine = 1'000'000 * kYuan, .debt = 0, .lentShares = {{"600036", 500}}};
    customer.futures = true;
    return customer;
}

} // namespace

std::vector<Customer> MakePracticeCustomers(const Exchanges& exchanges)
{
    std::vector customers = {FirstCustomer(exchanges), SecondCustomer(exchanges), CreditCustomer(exchanges)};
    for (Customer& customer : customers)
        MakeHistory(customer, exchanges, kDefaultHistoryOrders);
    return customers;
}

void MakeHistory(Customer& customer, const Exchanges& exchanges, int orderCount)
{
    constexpr int kFirstContract = 500'001;
    std::vector<int> days;
    for (int ago = kHistoryDays; ago > 0; --ago) {
        if (DateOf(DaysAgo(ago)).dayOfWeek() <= Qt::Friday)
            days.push_back(DaysAgo(ago));
    }
    const Holder& holder = customer.holders.front();
    std::vector<Listing> shares;
    for (const char* code : {"600036", "600019", "600028"})
        shares.push_back(exchanges.Find(holder.board, code).value());

    std::vector<Order> history;
    for (int i = 0; i < orderCount; ++i) {
        const Listing& listing = shares[size_t(i / 2) % shares.size()];
        const Timestamp when{days[size_t(i) * days.size() / size_t(orderCount)],
                             kOpeningSecond + int(int64_t(i) * kMorningSeconds / orderCount)};
        Order order{kFirstContract + i,
                    holder,
                    listing.code,
                    listing.name,
                    i % 2 == 0 ? OrderSide::Buy : OrderSide::Sell,
                    PriceAt(listing, 95 + i * 7 % 11),
                    100 * (1 + i / 2 % 9),
                    when};
        PriceFill(order, listing, order.price, when);
        history.push_back(order);
    }
    std::erase_if(customer.orders, [](const Order& order) { return order.placed.date < Clock::Today(); });
    customer.orders.insert(customer.orders.begin(), history.begin(), history.end());
}

} // namespace practice::centre
