// What the business requests share.
//
// Each function of this folder builds one request and hands it to g_requester.Send, whose result it returns: false when
// nothing was sent. The answer comes back with the caller's tag and the kind that the function's comment names; its
// struct is AnswerOf the request's.
#pragma once

#include "trading/session/trade_request.h"

enum RequestKind : uint16_t {
    kHoldingKind = 803,
    kResultKind = 804, // a page's main request: an order, a transfer, a change, the funds
    kQueryKind = 805,
    kCancelKind = 806,
    kQuoteKind = 808,
    kSecondQuoteKind = 814, // the further quote kinds let a page tell several quotes apart
    kGiveUpKind = 819,
    kThirdQuoteKind = 823,
    kSecondHoldingKind = 824,
    kCancelFundOrderKind = 826,
    kSetDividendMethodKind = 827,
    kFundConversionKind = 828,
    kFundListKind = 829,
    kMaxQuantityKind = 831,
    kPlanFundListKind = 833,
    kCostPriceKind = 858,
    kClientInfoKind = 859,
    kChangeClientInfoKind = 860,
    kFundInfoKind = 866,
    kFundCompaniesKind = 868,
    kFundAccountFormKind = 869,
    kOpenFundAccountKind = 871,
    kFuturesQueryKind = 872,
    kFuturesHoldingKind = 873,
    kFuturesOrderKind = 874,
    kEtfSubscriptionKind = 879,
    kEtfSubscriptionInfoKind = 880,
    kCancelSubscriptionKind = 881,
    kOpeningCompaniesKind = 882,
    kOtherFundsKind = 884,
    kEtfComponentsKind = 885,
    kBasketListKind = 886,
    kBasketOrderKind = 887,
    kFourthQuoteKind = 888,
    kWarrantInfoKind = 889,
    kStatementKind = 890,
    kDividendMethodKind = 904,
    kEtfInfoKind = 911,
    kEtfPledgeKind = 912,
    kEtfDividendMethodKind = 914,
    kFundsWithOptionKind = 916,
    kAgreementKind = 1000,
    kAgreementTextKind = 1001,
    kBasketBatchKind = 1008,
    kDefaultFundAccountKind = 1009,
    kProductAgreementKind = 1009,
    kApplyPassPhraseKind = 2000,
    kSecurityStatusKind = 2001,
    kChangePassPhraseKind = 2003,
    kDownloadCertificateKind = 2004,
    kConfirmDownloadKind = 2005,
    kQueryPassPhraseKind = 2006,
    kApplyCertificateKind = 2007,
    kUpdateCertificateKind = 2008,
};

// The values of the currency field.
enum class TradeCurrency { All = -1, Renminbi = 0, UsDollar = 1, HongKongDollar = 2 };

// The shareholder account that a request is about. A holder_entry converts to one.
struct shareholder {
    AccountType type = AccountType::None;
    QString code;

    shareholder() = default;
    shareholder(AccountType type, const QString& code) : type(type), code(code) {}
    shareholder(const holder_entry& entry) : shareholder(entry.type, entry.code) {}

    bool operator==(const shareholder&) const = default;
};
