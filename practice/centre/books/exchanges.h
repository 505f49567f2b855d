// The simulated market as the centre sees it: what can be traded, and its quote in exact money.
#pragma once

#include "platform/clock.h"
#include "practice/centre/books/customer.h"
#include "practice/market/market.h"

#include <optional>

namespace practice::centre {

enum class ListingKind { Share, Fund, Warrant, Bond, Repo };

struct Listing {
    struct Level {
        Money price = 0; // 0 for an empty level
        int64_t volume = 0;
    };

    Board board{};
    QString code;
    QString name;
    ListingKind kind{};
    QString exercisesInto; // the share that a call warrant buys
    QString convertsInto;  // the share that a convertible bond becomes
    bool suspended = false;
    int decimals = 2;

    Money previousClose = 0;
    Money last = 0;
    Money limitUp = 0; // 0 for no limit
    Money limitDown = 0;
    Money interest = 0; // accrued on a treasury bond
    std::array<Level, 5> bids{};
    std::array<Level, 5> asks{};

    bool IsDebt() const { return kind == ListingKind::Bond || kind == ListingKind::Repo; }
    bool HasLimits() const { return limitUp > 0; }
    int Lot() const { return IsDebt() ? 10 : 100; }
    Money Tick() const { return decimals == 2 ? 10 : 1; }
    Money Price() const { return last > 0 ? last : previousClose; }
    QString PriceText(Money price) const { return MoneyText(price, decimals); }
};

class Exchanges {
public:
    explicit Exchanges(const Market& market) : m_market(market) {}

    // Looks on the board's exchange first, then on the other one. Indexes cannot be traded and are not found.
    std::optional<Listing> Find(Board board, const QString& code) const;
    // The time of day is the market's, which may be set apart from the real one.
    Timestamp Now() const { return {Clock::Today(), m_market.Now().second}; }

private:
    const Market& m_market;
};

} // namespace practice::centre
