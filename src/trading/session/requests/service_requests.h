// Banks, passwords, personal details, agreements and the security service. See request_kinds.h.
// Passwords stay sealed until the packet is built.
#pragma once

#include "trading/session/requests/request_kinds.h"

struct bank_access {
    QString bank;
    sealed_password fundPassword;
    sealed_password bankPassword;
    TradeCurrency currency = TradeCurrency::Renminbi;
};

enum class TransferDirection { BankToSecurities = 0, SecuritiesToBank = 1 };

// All four: kResultKind
bool SendBankTransfer(const bank_access& access, TransferDirection direction, const QString& amount, uint16_t tag);
bool RequestBankBalance(const bank_access& access, uint16_t tag);
bool ChangeTradePassword(const sealed_password& newPassword, uint16_t tag);
bool ChangeFundPassword(const sealed_password& oldPassword, const sealed_password& newPassword, uint16_t tag);

struct client_details {
    QString name;
    QString documentNumber;
    QString phone;
    QString mobile;
    QString email;
    QString address;
    QString postcode;
};

// kChangeClientInfoKind. Without details it only asks for them: kClientInfoKind.
bool ChangeClientInfo(const std::optional<client_details>& details, uint16_t tag);

enum class AgreementAction { Open = 0, Cancel = 1 };

// kAgreementTextKind
bool SendService1154(int agreement, uint16_t tag);
// kAgreementKind
bool SendService1142(int agreement, AgreementAction action, uint16_t tag);

// The customer's name goes with it. The pass phrase is for that level, the verification code for a certificate.
struct security_application {
    SecurityMode level = SecurityMode::PassPhrase;
    sealed_password passPhrase;
    QString verificationCode;
};

// kApplyPassPhraseKind or kApplyCertificateKind
bool SendSecurityService800(const security_application& application, uint16_t tag);
// kSecurityStatusKind
bool SendSecurityService802(uint16_t tag);
// kChangePassPhraseKind
bool SendSecurityService806(const sealed_password& oldPhrase, const sealed_password& newPhrase, uint16_t tag);
// kQueryPassPhraseKind
bool SendSecurityService808(uint16_t tag);
// kDownloadCertificateKind
bool SendSecurityService810(const QString& verificationCode, uint16_t tag);
// kConfirmDownloadKind
bool SendSecurityService812(uint16_t tag);
// kUpdateCertificateKind; the answer is read as that of a download.
bool SendSecurityService816(uint16_t tag);
