#include "trading/session/requests/fund_requests.h"

#include "trading/session/requests/business_request.h"
#include "trading/session/settings/trade_settings.h"

namespace {

using F = FieldId;
using Form = fund_account_form;

constexpr std::pair<FieldId, QString Form::*> kFormFields[] = {
    {F::FundCompany, &Form::company},
    {F::Address, &Form::address},
    {F::Phone, &Form::phone},
    {F::Email, &Form::email},
    {F::OpeningKind, &Form::openingKind},
    {F::CompanyAccount, &Form::companyAccount},
    {F::DocumentType, &Form::documentType},
    {F::DocumentNumber, &Form::documentNumber},
    {F::Mobile, &Form::mobile},
    {F::HomePhone, &Form::homePhone},
    {F::WorkPhone, &Form::workPhone},
    {F::Fax, &Form::fax},
    {F::Education, &Form::education},
    {F::ApplicantName, &Form::name},
    {F::AnnualIncome, &Form::annualIncome},
    {F::Occupation, &Form::occupation},
    {F::DeliveryWay, &Form::deliveryWay},
    {F::StatementDelivery, &Form::statementDelivery},
    {F::LargeRedemption, &Form::largeRedemption},
    {F::CustomerData, &Form::customerData},
    {F::FundCode, &Form::fundCode},
    {F::Sex, &Form::sex},
    {F::Postcode, &Form::postcode},
};

void AddOrderSize(BusinessRequest& request, const fund_order& order)
{
    switch (order.operation) {
        using enum FundOperation;
    case Subscribe:
    case Purchase: request.Set(F::FundAmount, order.amount); break;
    case Redeem: request.Set(F::FundShares, order.shares); break;
    case BookedRedemption: request.Set(F::FundShares, order.shares).Date(F::ReservedDate, order.date); break;
    case BookedPurchase:
    case BookedSubscription:
    case Plan:
        request.Set(F::FundAmount, order.amount)
            .Date(F::ReservedDate, order.date)
            .SetIf(order.operation == Plan, F::PlanDay, order.planDay);
    }
}

} // namespace

bool SendFundOrder(const fund_order& order, uint16_t tag)
{
    const StructId id = order.operation == FundOperation::Plan ? StructId::FundPlan : StructId::FundOrder;
    BusinessRequest request = BusinessRequest::Instruction(id, kResultKind, tag)
                                  .Set(F::FundOperation, order.operation)
                                  .Set(F::FundCode, order.fund.code)
                                  .HolderCodeFirst(order.fund.holder)
                                  .Set(F::LargeRedemption, order.largeRedemption)
                                  .Set(F::Recommender, order.recommender);
    AddOrderSize(request, order);
    return request.Company(order.fund.company).Send();
}

bool SendFund2104(const fund_subject& fund, const QString& targetCode, const QString& shares, int largeRedemption,
                  uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::FundConversion, kFundConversionKind, tag)
        .Set(F::FundCode, fund.code)
        .Set(F::TargetFundCode, targetCode)
        .Set(F::FundAmount, shares)
        .HolderCodeFirst(fund.holder)
        .Set(F::LargeRedemption, largeRedemption)
        .Company(fund.company)
        .Send();
}

bool SetFundDividendMethod(const fund_subject& fund, int method, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::SetDividendMethod, kSetDividendMethodKind, tag)
        .Set(F::FundCode, fund.code)
        .Set(F::FundCompany, fund.company)
        .Set(F::DividendMethod, method)
        .HolderCodeFirst(fund.holder)
        .Company(fund.company)
        .Send();
}

bool SendFund2138(const fund_subject& fund, uint16_t tag)
{
    return BusinessRequest::Query(StructId::DividendMethod, kDividendMethodKind, tag)
        .Set(F::FundCode, fund.code)
        .HolderCodeFirst(fund.holder)
        .Company(fund.company)
        .Send();
}

bool SendFund2110(const QString& code, const shareholder& holder, FundOperation operation, uint16_t tag)
{
    return BusinessRequest::Query(StructId::FundInfo, kFundInfoKind, tag)
        .Set(F::FundCode, code)
        .HolderCodeFirst(holder)
        .Set(F::FundOperation, operation)
        .Send();
}

bool Send2156(const QString& code, const QString& company, ProductAgreement action, uint16_t tag)
{
    const auto start = action == ProductAgreement::Sign ? BusinessRequest::Instruction : BusinessRequest::Query;
    return start(StructId::ProductAgreement, kProductAgreementKind, tag)
        .Set(F::FundCode, code)
        .Set(F::Mode, action)
        .Company(company)
        .Send();
}

bool RequestFundList(StructId list, uint16_t tag)
{
    return BusinessRequest::Query(list, list == StructId::PlanFundList ? kPlanFundListKind : kFundListKind, tag).Send();
}

bool RequestFundInfo(bool forOpening, uint16_t tag)
{
    return BusinessRequest::Query(StructId::FundCompanies, forOpening ? kOpeningCompaniesKind : kFundCompaniesKind, tag)
        .Set(F::Continuation, forOpening)
        .Send();
}

bool OpenFundAccount(const QString& company, const std::optional<QString>& firstHolder,
                     const std::optional<QString>& secondHolder, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::OpenFundAccount, kOpenFundAccountKind, tag)
        .Set(F::FundCompany, company)
        .SetIf(firstHolder.has_value(), F::HolderCode, firstHolder.value_or(QString()))
        .SetIf(secondHolder.has_value(), F::CustomerName, secondHolder.value_or(QString())) // here it holds a code
        .Send();
}

bool SendFundAccountForm(const fund_account_form& form, uint16_t tag)
{
    const auto start = form.submit ? BusinessRequest::Instruction : BusinessRequest::Query;
    BusinessRequest request =
        start(form.id, kFundAccountFormKind, tag)
            .Set(F::CustomerName, g_serverOptions.noFundAccountQuery ? form.name : CurrentSession().customerName)
            .SetIf(!form.fundPassword.IsEmpty(), F::FundPassword, form.fundPassword);
    if (form.submit) {
        for (const auto& [id, text] : kFormFields)
            request.Set(id, form.*text);
        request.Holder(form.holder);
    }
    return request.Set(F::Mode, form.submit).Send();
}
