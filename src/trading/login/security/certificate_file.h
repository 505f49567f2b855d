// A customer's certificate on this machine: a .p12 file of two copies of one record, the first under the
// installation's key and without the certificate's data, the second whole under the certificate's password.
#pragma once

#include "platform/gbk.h"
#include "trading/session/login/login_sequence.h"

#include <QStringList>

#include <optional>

#pragma pack(push, 1)
struct certificate_record {
    GbkText<11> brokerId;
    GbkText<6> branchId;
    GbkText<20> account;
    GbkText<24> customerName;
    GbkText<30> issuer;
    int32_t startDate = 0;
    int32_t endDate = 0;
    int32_t keyBits = 0;
    char reserved1[4] = {};
    char data[260] = {};
    char reserved2[40] = {}; // the last seven bytes do not survive the file
};
#pragma pack(pop)
static_assert(sizeof(certificate_record) == 407);

// From the line of a centre's answer. Nothing when that brings no certificate.
std::optional<certificate_record> MakeCertificate(const trade_account& account, const WtLine& answer);

// The file names, whether or not they can be read.
QStringList ListCertificates(const QString& folder);
// Where a certificate that the centre delivers is kept.
QString CertificatePathOf(const trade_account& account);

// What anyone may know of it. Nothing for a file that is no certificate.
std::optional<certificate_record> ReadCertificateFile(const QString& path);
// Nothing also for a wrong password.
std::optional<certificate_record> CheckCertificateFile(const QString& path, const sealed_password& password);
// After a failure of either, the file is as it was.
bool WriteCertificateFile(const QString& path, const certificate_record& record, const sealed_password& password);
// Empty when the password was changed; otherwise why not, in the user's words: a wrong old password or a file that is
// no certificate fails its check, and a file that could not be written says why.
QString ChangeCertificatePassword(const QString& path, const sealed_password& oldPassword,
                                  const sealed_password& newPassword);

// The data of the account's latest certificate.
certificate_lookup FindLoginCertificate(const trade_account& account, const sealed_password& password);
// Once a new one lies at CertificatePathOf: deletes the account's first under another name.
void DeleteSessionCertificate(const trade_account& account);

// `secret` is the pass phrase or the certificate's password, as the mode has it.
void SetLoginSecurity(login_form& form, SecurityMode mode, const sealed_password& secret);
