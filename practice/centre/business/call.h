// One business request as the desks of the centre see it, and the table through which each desk offers its services.
#pragma once

#include "libs/trade_records/record.h"
#include "practice/centre/books/books.h"
#include "practice/centre/options.h"

#include <vector>

namespace practice::centre {

struct Call {
    const WtLine& in;
    Customer& customer;
    FundAccount& fundAccount; // the one that the request names, else the first
    const Exchanges& exchanges;
    const CentreOptions& options;
    uint32_t sessionId;
    int& lastContract;

    QString Text(FieldId id) const { return in.GetItemValueFromID(id); }
    Books TheBooks() const { return {customer, exchanges}; }
    // Whether a date lies within the request's own; a date that it leaves out sets no bound.
    bool Covers(int date) const;
    // Whether the request asks for that currency or for all.
    bool Covers(Currency currency) const;
};

struct Service {
    // A Cursor list is asked again, without a position, for each next page: the centre keeps the place, for the
    // next request on the same line only.
    enum Delivery { Whole, Paged, Cursor };

    StructId id;
    CWtCommon (*serve)(const Call&);
    Delivery delivery = Whole;
};
using Services = std::vector<Service>;

Services OrderServices();
Services QueryServices();
Services StatementServices();
Services FundServices();
Services AccountServices();
Services BasketServices();
Services SecurityServices();
Services CreditServices();
Services FuturesServices();
Services ListedFundServices();

// The order and question services hand margin businesses and futures on to these.
bool IsCreditOperation(int operation);
CWtCommon PlaceCreditOrder(const Call& call);
CWtCommon CreditMaxQuantity(const Call& call);
CWtCommon CreditHolding(const Call& call);
// A futures request names a contract and no shareholder's account type.
bool IsFuturesRequest(const Call& call);
CWtCommon FuturesQuote(const Call& call);
CWtCommon FuturesHolding(const Call& call);
CWtCommon PlaceFuturesOrder(const Call& call);
// Listed funds and ETFs are subscribed and redeemed through the order and question services too.
bool IsListedFundOperation(int operation);
bool IsFundHoldingQuestion(const Call& call);
CWtCommon PlaceListedFundOrder(const Call& call);
CWtCommon ListedFundHolding(const Call& call);
CWtCommon ListedFundMaxQuantity(const Call& call);
bool IsFuturesStatement(const Call& call);
CWtCommon FuturesStatement(const Call& call);

CWtCommon Refuse(const QString& reason);
CWtCommon Reply(WtLine line);
CWtCommon Done();
// Keeps a business that was done at once as a filled order of the day, and answers with its contract number. The
// order names its fill: price, what was credited and the amount.
CWtCommon Settle(const Call& call, Order order);

// Money travels as text in yuan. An amount that a customer gives is positive and in whole fen: a third decimal is
// refused rather than rounded, so that the figure confirmed is the one kept, and no business names more than ten
// billion. Nothing for a text that is none.
std::optional<Money> AmountOf(const QString& text);
// Why the text is no such amount; `what` names the field.
QString AmountRefusal(const QString& text, const QString& what);
// A positive whole number, of shares or of yuan, within the same limit; nothing for a text that is none.
std::optional<int64_t> WholeNumberOf(const QString& text);
// Why the text is no such number; `what` names the field, and `unit` what it counts.
QString WholeNumberRefusal(const QString& text, const QString& what, const QString& unit);

// The shareholder fields of a line.
WtLine HolderLine(const Holder& holder);
QString TimeText(int secondOfDay);
QString SideText(OrderSide side);

} // namespace practice::centre
