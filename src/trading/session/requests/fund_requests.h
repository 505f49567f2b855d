// Open-end funds, wealth products and fund accounts. See request_kinds.h.
#pragma once

#include "trading/session/requests/request_kinds.h"

enum class FundOperation {
    Subscribe = 0,
    Purchase = 1,
    Redeem = 2,
    BookedPurchase = 3,
    BookedRedemption = 4,
    Plan = 5, // a fixed amount on a day of each month
    BookedSubscription = 6,
};

// The fund that a request is about, and for whom.
struct fund_subject {
    QString code;
    shareholder holder;
    QString company;
};

struct fund_order {
    FundOperation operation = FundOperation::Subscribe;
    fund_subject fund;
    QString amount; // what is bought, as typed
    QString shares; // what is redeemed
    int date = 0;   // of a booked order or a plan
    int planDay = 0;
    int largeRedemption = 0;
    QString recommender;
};

// kResultKind
bool SendFundOrder(const fund_order& order, uint16_t tag);
// kFundConversionKind: converts shares of the fund into the target.
bool SendFund2104(const fund_subject& fund, const QString& targetCode, const QString& shares, int largeRedemption,
                  uint16_t tag);
// kSetDividendMethodKind
bool SetFundDividendMethod(const fund_subject& fund, int method, uint16_t tag);
// kDividendMethodKind: the method that is in force.
bool SendFund2138(const fund_subject& fund, uint16_t tag);
// kFundInfoKind: name, net value and company of a fund, and the funds that are available for it.
bool SendFund2110(const QString& code, const shareholder& holder, FundOperation operation, uint16_t tag);

enum class ProductAgreement { Ask = 0, Sign = 1 };

// kProductAgreementKind
bool Send2156(const QString& code, const QString& company, ProductAgreement action, uint16_t tag);

// `list` is FundList or WealthList (kFundListKind), or PlanFundList (kPlanFundListKind).
bool RequestFundList(StructId list, uint16_t tag);
// The fund companies. kFundCompaniesKind, or kOpeningCompaniesKind for the pages that open an account.
bool RequestFundInfo(bool forOpening, uint16_t tag);

// kOpenFundAccountKind. A shareholder code that is not given is not sent.
bool OpenFundAccount(const QString& company, const std::optional<QString>& firstHolder,
                     const std::optional<QString>& secondHolder, uint16_t tag);

// Choices are the decimal texts of their numbers.
struct fund_account_form {
    StructId id = StructId::FundAccountForm;
    bool submit = false; // else it only asks for the customer's data, and sends none
    sealed_password fundPassword;

    QString company;
    QString openingKind;
    QString companyAccount;
    shareholder holder;
    QString fundCode;
    QString name;
    QString sex;
    QString documentType;
    QString documentNumber;
    QString address;
    QString postcode;
    QString email;
    QString phone;
    QString mobile;
    QString homePhone;
    QString workPhone;
    QString fax;
    QString education;
    QString occupation;
    QString annualIncome;
    QString deliveryWay;
    QString statementDelivery;
    QString largeRedemption;
    QString customerData; // as the centre gave it
};

// kFundAccountFormKind
bool SendFundAccountForm(const fund_account_form& form, uint16_t tag);
