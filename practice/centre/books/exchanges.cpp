#include "practice/centre/books/exchanges.h"

namespace practice::centre {

namespace {

constexpr Money kYearlyCoupon = 3650;

Money ToMoney(double yuan)
{
    return std::llround(yuan * kYuan);
}

ListingKind KindOf(const Security& security)
{
    if (security.IsBond())
        return ListingKind::Bond;
    switch (security.kind) {
    case Kind::Repo: return ListingKind::Repo;
    case Kind::Warrant: return ListingKind::Warrant;
    case Kind::ClosedFund:
    case Kind::ListedFund: return ListingKind::Fund;
    default: return ListingKind::Share;
    }
}

Board BoardOf(const Security& security)
{
    if (security.kind == Kind::BShare)
        return security.market == kShanghai ? Board::ShanghaiB : Board::ShenzhenB;
    return security.market == kShanghai ? Board::ShanghaiA : Board::ShenzhenA;
}

Listing ListingOf(const Security& security, const Quote& quote)
{
    const bool callWarrant = security.kind == Kind::Warrant && security.beta > 0;
    const bool accrues = security.kind == Kind::TreasuryBond;
    Listing listing{
        .board = BoardOf(security),
        .code = security.code,
        .name = security.name,
        .kind = KindOf(security),
        .exercisesInto = callWarrant ? security.underlying : QString(),
        .convertsInto = security.kind == Kind::ConvertibleBond ? security.underlying : QString(),
        .suspended = security.suspended,
        .decimals = security.decimals,
        .previousClose = ToMoney(quote.previousClose),
        .last = ToMoney(quote.day.close),
        .limitUp = ToMoney(quote.upperLimit),
        .limitDown = ToMoney(quote.lowerLimit),
        .interest = accrues ? kYearlyCoupon * DateOf(Clock::Today()).dayOfYear() / 365 : 0,
    };
    for (size_t level = 0; level < listing.bids.size(); ++level) {
        listing.bids[level] = {ToMoney(quote.book.bids[level].price), quote.book.bids[level].volume};
        listing.asks[level] = {ToMoney(quote.book.asks[level].price), quote.book.asks[level].volume};
    }
    return listing;
}

} // namespace

std::optional<Listing> Exchanges::Find(Board board, const QString& code) const
{
    const int first = IsShanghai(board) ? kShanghai : kShenzhen;
    for (const int market : {first, kShanghai + kShenzhen - first}) {
        if (const Security* security = m_market.Find(market, code); security && !security->IsIndex())
            return ListingOf(*security, m_market.QuoteOf(*security));
    }
    return std::nullopt;
}

} // namespace practice::centre
