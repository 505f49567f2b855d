#include "trading/session/requests/service_requests.h"

#include "trading/session/requests/business_request.h"

namespace {

using F = FieldId;

// Agreements belong to the account, not to a shareholder.
shareholder NoHolder()
{
    return {AccountType::ShenzhenA, {}};
}

BusinessRequest& AddBankAccess(BusinessRequest& request, const bank_access& access)
{
    return request.Set(F::BankCode, access.bank)
        .Set(F::FundPassword, access.fundPassword)
        .Set(F::BankPassword, access.bankPassword);
}

} // namespace

bool SendBankTransfer(const bank_access& access, TransferDirection direction, const QString& amount, uint16_t tag)
{
    auto request = BusinessRequest::Instruction(StructId::BankTransfer, kResultKind, tag);
    return AddBankAccess(request.Set(F::TransferDirection, direction), access)
        .CurrentHolder()
        .Set(F::TransferAmount, amount)
        .Set(F::Currency, access.currency)
        .Send();
}

bool RequestBankBalance(const bank_access& access, uint16_t tag)
{
    auto request = BusinessRequest::Query(StructId::BankBalance, kResultKind, tag);
    return AddBankAccess(request, access).Set(F::Currency, access.currency).Send();
}

bool ChangeTradePassword(const sealed_password& newPassword, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::ChangeTradePassword, kResultKind, tag)
        .Set(F::NewTradePassword, newPassword)
        .CurrentHolder()
        .Send();
}

bool ChangeFundPassword(const sealed_password& oldPassword, const sealed_password& newPassword, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::ChangeFundPassword, kResultKind, tag)
        .Set(F::FundPassword, oldPassword)
        .Set(F::NewFundPassword, newPassword)
        .CurrentHolder()
        .Send();
}

bool ChangeClientInfo(const std::optional<client_details>& details, uint16_t tag)
{
    if (!details)
        return BusinessRequest::Query(StructId::ClientInfo, kClientInfoKind, tag)
            .Set(F::Mode, 0)
            .CurrentHolder()
            .Send();
    return BusinessRequest::Instruction(StructId::ClientInfo, kChangeClientInfoKind, tag)
        .Set(F::Mode, 1)
        .Set(F::Phone, details->phone)
        .Set(F::Email, details->email)
        .Set(F::Address, details->address)
        .Set(F::DocumentNumber, details->documentNumber)
        .Set(F::CustomerName, details->name)
        .Set(F::Mobile, details->mobile)
        .Set(F::Postcode, details->postcode)
        .CurrentHolder()
        .Send();
}

bool SendService1154(int agreement, uint16_t tag)
{
    return BusinessRequest::Query(StructId::AgreementText, kAgreementTextKind, tag)
        .Holder(NoHolder())
        .Set(F::AgreementType, agreement)
        .Send();
}

bool SendService1142(int agreement, AgreementAction action, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::Agreement, kAgreementKind, tag)
        .Set(F::AgreementType, agreement)
        .Set(F::Mode, action)
        .Holder(NoHolder())
        .Send();
}

bool SendSecurityService800(const security_application& application, uint16_t tag)
{
    const bool certificate = application.level == SecurityMode::Certificate;
    return BusinessRequest::Instruction(StructId::SecurityApply,
                                        certificate ? kApplyCertificateKind : kApplyPassPhraseKind, tag)
        .Set(F::SecurityCustomerName, CurrentSession().customerName)
        .Set(F::PassPhrase, application.passPhrase)
        .Set(F::VerificationCode, application.verificationCode)
        .Set(F::SecurityLevel, application.level)
        .Send();
}

bool SendSecurityService802(uint16_t tag)
{
    return BusinessRequest::Query(StructId::SecurityStatus, kSecurityStatusKind, tag).Send();
}

bool SendSecurityService806(const sealed_password& oldPhrase, const sealed_password& newPhrase, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::ChangePassPhrase, kChangePassPhraseKind, tag)
        .Set(F::PassPhrase, oldPhrase)
        .Set(F::NewPassPhrase, newPhrase)
        .Send();
}

bool SendSecurityService808(uint16_t tag)
{
    return BusinessRequest::Query(StructId::QueryPassPhrase, kQueryPassPhraseKind, tag).Send();
}

bool SendSecurityService810(const QString& verificationCode, uint16_t tag)
{
    return BusinessRequest::Query(StructId::DownloadCertificate, kDownloadCertificateKind, tag)
        .Set(F::VerificationCode, verificationCode)
        .Send();
}

bool SendSecurityService812(uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::ConfirmDownload, kConfirmDownloadKind, tag).Send();
}

bool SendSecurityService816(uint16_t tag)
{
    return BusinessRequest::Query(StructId::UpdateCertificate, kUpdateCertificateKind, tag).Send();
}
