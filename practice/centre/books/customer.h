// What the trading centre keeps about a customer.
#pragma once

#include "practice/centre/books/money.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace practice::centre {

enum Currency { kRenminbi = 0, kUsDollar = 1, kHongKongDollar = 2 };
constexpr int kCurrencies = 3;

// The board that a shareholder account trades on.
enum class Board { ShenzhenA = 0, ShanghaiA = 1, ShenzhenB = 2, ShanghaiB = 3, Futures = 7 };

constexpr bool IsShanghai(Board board)
{
    return board == Board::ShanghaiA || board == Board::ShanghaiB;
}
constexpr Currency CurrencyOf(Board board)
{
    return board == Board::ShanghaiB ? kUsDollar : board == Board::ShenzhenB ? kHongKongDollar : kRenminbi;
}

struct Holder {
    QString code;
    Board board{};
    QString fundAccount;
    bool designated = true; // to the firm, for trading in Shanghai

    QString Seat() const { return board == Board::Futures ? "F0001" : IsShanghai(board) ? "20001" : "056001"; }
};

struct Cash {
    Money balance = 0;
    Money frozen = 0; // by open orders

    Money Available() const { return balance - frozen; }
};

struct FundAccount {
    QString number;
    std::array<Cash, kCurrencies> cash{};
};

struct Position {
    Holder holder;
    QString code;
    int64_t quantity = 0;
    Money cost = 0;        // of the whole quantity
    int64_t frozen = 0;    // by open orders
    int64_t unsettled = 0; // bought today, and not to be sold before tomorrow

    int64_t Available() const { return quantity - frozen - unsettled; }
};

// A subscription and a redemption are those of a listed fund or an ETF, which the centre settles at once.
enum class OrderSide { Buy, Sell, Lend, Exercise, Subscribe, Redeem };
enum class OrderState { Open, Filled, Cancelled };

enum class FuturesOffset { Open = 0, Close = 1, CloseToday = 2 };

struct Timestamp {
    int date = 0;
    int second = 0; // of the day
};

// An order fills whole or not at all, so a filled order is also its trade. Every business that the centre accepts
// with a contract number is one: a futures order (of the futures board, in lots of a contract) and what is done at
// once (a listed fund, a conversion, a designation, a margin business) too.
struct Order {
    int contract = 0;
    Holder holder;
    QString code;
    QString name;
    OrderSide side{};
    Money price = 0;
    int64_t quantity = 0;
    Timestamp placed;
    OrderState state = OrderState::Open;
    Money frozenCash = 0;

    Timestamp filled{};
    Money fillPrice = 0;
    Money amount = 0;
    Money commission = 0;
    Money stampDuty = 0;
    int64_t filledQuantity = 0; // what the fill credited or took: a subscription names money and gets shares

    // What the lists call a business that is more than its side, such as "融资买入" or "转股".
    const char* business = nullptr;
    FuturesOffset offset{};
    int hedge = 0; // 0 speculation, 1 hedging
    // What the fill moved where it is not the amount and the fees: a futures margin, or nothing for a conversion.
    std::optional<Money> moved;

    bool IsFutures() const { return holder.board == Board::Futures; }
    // What the fill added to the balance; negative for what it took.
    Money NetAmount() const
    {
        if (moved)
            return *moved;
        const bool paid = side == OrderSide::Sell || side == OrderSide::Redeem;
        return (paid ? amount : -amount) - commission - stampDuty;
    }
};

// New shares that the customer won and may still give up.
struct Allotment {
    Holder holder;
    QString code;
    QString name;
    Money price = 0;
    int64_t quantity = 0;
    int date = 0;
};

// An order that waits for the end of the day: for an open-end fund, or to subscribe to an ETF.
struct PendingOrder {
    int contract = 0;
    QString code;
    QString name;
    Money amount = 0;
    int date = 0;
    bool cancelled = false;
    // A purchase or redemption that the centre settled at once; it can no longer be cancelled.
    bool settled = false;
    const char* operationText = "申购";
    int64_t shares = 0; // of a redemption, as confirmed; a purchase names its money
};

struct FundHolding {
    QString code;
    int64_t shares = 0;
    Money cost = 0;
};

// Which passwords a bank wants: 0 none, 1 the fund password, 2 its own, 3 both.
enum BankPasswordMode { kNoPassword = 0, kFundPasswordOnly = 1, kBankPasswordOnly = 2, kBothPasswords = 3 };

struct Bank {
    QString code;
    QString name;
    int transferInMode = kFundPasswordOnly;
    int transferOutMode = kBothPasswords;
    int balanceMode = kBothPasswords; // -1 leaves the field empty
    QString password = "112233";
    std::array<Money, kCurrencies> balances{};
};

struct BankTransfer {
    Timestamp made;
    Bank bank;
    Money amount = 0; // negative when it went to the bank
    Currency currency = kRenminbi;
};

// The values are the bits in which the services travel.
enum SecurityService { kPlainLogin = 1, kPassPhraseService = 2, kCertificateService = 4 };

struct Certificate {
    QByteArray data;
    int startDate = 0;
    int endDate = 0;
};

struct SecurityState {
    int services = kPlainLogin;
    int requiredService = 0; // until it is in force, the customer is told to apply
    QString passPhrase;
    QString verificationCode;
    bool underReview = false;
    Certificate certificate; // the one that logs in; empty until its download is confirmed
    Certificate offered;     // handed out, but not yet confirmed
    std::set<uint32_t> provenSessions;
};

// What a credit customer owes: money lent for margin buys, and shares lent for short sales.
struct CreditBook {
    Money creditLine = 0;
    Money debt = 0;
    std::map<QString, int64_t> lentShares; // by code

    Money Available() const { return creditLine - debt; }
};

// Lots of one contract held in one direction.
struct FuturesPosition {
    QString contract;
    int direction = 0; // 0 long, 1 short
    int64_t lots = 0;
    int64_t todayLots = 0; // opened today
    Money openPrice = 0;
    // Held back by open orders that close them: all of them, and those that close today's lots only.
    int64_t frozen = 0;
    int64_t frozenToday = 0;
};

struct ContactDetails {
    QString name;
    QString documentNumber;
    QString phone;
    QString mobile;
    QString email;
    QString address;
    QString postcode;
};

// A line of an open ETF basket: what the centre worked out for the batch, as the customer amended it.
struct EtfBasketLine {
    Holder holder;
    QString code;
    int64_t basketQuantity = 0;
    int64_t stockQuantity = 0; // of the holdings that the basket may use
    int64_t reserved = 0;      // kept back from them
    int64_t quantity = 0;      // to be ordered
    QString price;
    int strategy = 0;
    int substitution = 0;

    int64_t QuantityToBuy() const { return std::max<int64_t>(0, basketQuantity + reserved - stockQuantity); }
};

struct EtfBasketBatch {
    QString etfCode;
    int direction = -1; // none until its lines are worked out
    std::vector<EtfBasketLine> lines;
};

// A line sent for an open portfolio basket: it becomes an order only when its batch is confirmed.
struct BasketHeldLine {
    Holder holder;
    QString code;
    bool sells = false;
    Money price = 0;
    int64_t quantity = 0;
};

// An open portfolio basket, on the line that opened it: the side of each security as the centre worked it out,
// and the lines sent so far. A batch that is never confirmed orders nothing.
struct PortfolioBasketBatch {
    uint32_t session = 0;
    std::map<QString, int> sides;
    std::vector<BasketHeldLine> lines;
};

struct Customer {
    QString name;
    QString tradePassword;
    QString fundPassword;
    std::vector<FundAccount> fundAccounts; // the first one names the customer
    std::map<int, PortfolioBasketBatch> openBasketBatches;
    int lastBasketBatch = 0;
    std::map<int, EtfBasketBatch> openEtfBatches; // numbered as the baskets' batches are
    std::vector<Holder> holders;
    std::vector<Position> positions;
    std::vector<Order> orders; // oldest first, today's included
    std::vector<Allotment> allotments;
    std::vector<FundHolding> fundHoldings;
    std::vector<PendingOrder> fundOrders;
    std::vector<PendingOrder> wealthOrders;
    std::vector<PendingOrder> subscriptions;
    std::vector<Bank> banks;
    std::vector<BankTransfer> transfers;
    SecurityState security;
    int businessDate = 0; // the day that the books stand at
    std::optional<CreditBook> credit;
    bool futures = false;
    std::vector<FuturesPosition> futuresPositions;
    ContactDetails details;
    std::set<int> agreements;                // the business agreements opened, by their number
    std::set<QString> openedCompanyAccounts; // by the company's code, since the books began
    std::set<QString> productAgreements;     // the wealth-product agreements signed, by the company's code
    std::map<QString, int> dividendMethods;  // by the fund's code; a fund that is not named reinvests

    const QString& Account() const { return fundAccounts.front().number; }
    // Of the first fund account.
    Cash& MainCash(Currency currency = kRenminbi) { return fundAccounts.front().cash[currency]; }
    // Of the fund account and in the currency that the holder trades with.
    Cash& CashOf(const Holder& holder);

    // All null when there is none.
    FundAccount* FindFundAccount(const QString& number);
    Holder* FindHolder(const QString& code);
    Position* FindPosition(const Holder& holder, const QString& code);

    // Adds shares to the holding, or opens it; the cost is that of the shares added.
    Position& AddShares(const Holder& holder, const QString& code, int64_t quantity, Money cost);
    // Takes shares from a holding that has them, and returns what they cost. A holding emptied is closed: no
    // position of the books holds nothing.
    Money TakeShares(const Holder& holder, const QString& code, int64_t quantity);
};

} // namespace practice::centre
