#include "trading/session/requests/business_request.h"

#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/trade_text.h"

BusinessRequest& BusinessRequest::Holder(const shareholder& holder)
{
    return Set(FieldId::AccountType, holder.type).Set(FieldId::HolderCode, holder.code);
}

BusinessRequest& BusinessRequest::HolderCodeFirst(const shareholder& holder)
{
    return Set(FieldId::HolderCode, holder.code).Set(FieldId::AccountType, holder.type);
}

BusinessRequest& BusinessRequest::CurrentHolder()
{
    return Holder(CurrentSession().holders.Current());
}

BusinessRequest& BusinessRequest::Price(double price, const QString& code)
{
    return Set(FieldId::Price, PriceToText(price, GetTradePriceDecimals(code)));
}

BusinessRequest& BusinessRequest::Date(FieldId id, int date)
{
    return Set(id, date == 0 ? QString() : QString::number(date));
}

BusinessRequest& BusinessRequest::Company(const QString& company)
{
    return Set(FieldId::FundCompany, company)
        .Set(FieldId::CompanyAccount, CurrentSession().extras.accountOfCompany.value(company));
}

BusinessRequest& BusinessRequest::Copy(const WtLine& row, std::initializer_list<FieldId> ids)
{
    for (const FieldId id : ids)
        Set(id, row.GetItemValueFromID(id));
    return *this;
}

BusinessRequest& BusinessRequest::PreviousContract()
{
    m_request.SetWhenSent(FieldId::BatchNumber, PreviousContractNumber);
    return *this;
}

BusinessRequest& BusinessRequest::ForFundAccount(const QString& fundAccount)
{
    m_request.ForFundAccount(fundAccount);
    return *this;
}
