#include "trading/login/security/certificate_file.h"

#include "libs/codecs/blowfish.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/user_store.h"
#include "trading/session/environment.h"

#include <QFileInfo>

namespace {

constexpr qsizetype kBlockSize = sizeof(certificate_record);
constexpr qsizetype kFileSize = 2 * kBlockSize;
constexpr char kDefaultKey[] = "OPALWIND_HARROWSET_MUVEQ";
// Around the password. Changing them would lock every certificate that exists.
constexpr char kKeyOpening[] = "QX-CERT[";
constexpr char kKeyClosing[] = "]TREC-XQ";

CBlowfish InstallationCipher()
{
    const QByteArray key = ToGbk(Profile(g_connectCfgPath).Text("Keys", "TradeCertificate"));
    return CBlowfish(key.isEmpty() ? QByteArray(kDefaultKey) : key);
}

CBlowfish PasswordCipher(const sealed_password& password)
{
    QByteArray key;
    key.reserve(sizeof kKeyOpening + sealed_password::kMaxLength + sizeof kKeyClosing); // so that it leaves no copy
    key.append(kKeyOpening).append(UnsealedPassword(password).Bytes()).append(kKeyClosing);
    const CBlowfish cipher(key);
    Wipe(key);
    return cipher;
}

// A record is one byte short of whole cipher blocks. That byte is enciphered with it, but not stored.
QByteArray Encipher(const certificate_record& record, const CBlowfish& cipher)
{
    QByteArray block = BytesOf(record).toByteArray() + '\0';
    cipher.EncryptBuffer(block);
    return block.first(kBlockSize);
}

certificate_record Decipher(const QByteArray& stored, const CBlowfish& cipher)
{
    QByteArray block = stored + '\0';
    cipher.DecryptBuffer(block);
    return ByteReader(block).Read<certificate_record>();
}

std::optional<QByteArray> ReadBlocks(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadFilePart(path, 0, kFileSize + 1);
    return bytes && bytes->size() == kFileSize ? bytes : std::nullopt;
}

certificate_record OwnerRecord(const trade_account& account)
{
    certificate_record record;
    record.brokerId.SetUnterminated(account.brokerId);
    record.branchId.SetUnterminated(QString::number(account.branch_no));
    record.account.SetUnterminated(account.account);
    record.customerName.SetUnterminated(account.customerName);
    return record;
}

bool HaveSameAccount(const certificate_record& a, const certificate_record& b)
{
    return a.brokerId == b.brokerId && a.branchId == b.branchId && a.account == b.account;
}

struct certificate_match {
    QString path;
    int startDate;
};

std::vector<certificate_match> MatchCertificateFiles(const trade_account& account)
{
    std::vector<certificate_match> matches;
    for (const QString& name : ListCertificates(CertificateDir())) {
        const std::optional<certificate_record> record = ReadCertificateFile(CertificateDir() + name);
        if (record && HaveSameAccount(*record, OwnerRecord(account)))
            matches.push_back({CertificateDir() + name, record->startDate});
    }
    return matches;
}

// The open copy names whose certificate it is and when it runs, for the lists and the search; the data that the login
// sends stays under the password alone.
certificate_record OpenCopyOf(certificate_record record)
{
    std::ranges::fill(record.data, 0);
    return record;
}

} // namespace

std::optional<certificate_record> MakeCertificate(const trade_account& account, const WtLine& answer)
{
    const QByteArray data = answer.GetItemBinaryValueFromID(FieldId::CertificateData);
    if (answer.Int(FieldId::HasCertificate) == 0 || data.isEmpty())
        return std::nullopt;
    certificate_record record = OwnerRecord(account);
    record.issuer.SetUnterminated(answer.GetItemValueFromID(FieldId::CertificateIssuer));
    record.startDate = answer.Int(FieldId::CertificateStart);
    record.endDate = answer.Int(FieldId::CertificateEnd);
    record.keyBits = answer.Int(FieldId::CertificateBits);
    std::ranges::copy(data.left(sizeof record.data), record.data);
    return record;
}

QStringList ListCertificates(const QString& folder)
{
    // A file of another size is no certificate, and never passes a check.
    QStringList names = ListFiles(folder, "*.p12");
    names.removeIf([&](const QString& name) { return QFileInfo(JoinPath(folder, name)).size() != kFileSize; });
    return names;
}

QString CertificatePathOf(const trade_account& account)
{
    return Format("%s%s.p12", CertificateDir(), account.account);
}

std::optional<certificate_record> ReadCertificateFile(const QString& path)
{
    const std::optional<QByteArray> blocks = ReadBlocks(path);
    return blocks ? std::optional(Decipher(blocks->first(kBlockSize), InstallationCipher())) : std::nullopt;
}

std::optional<certificate_record> CheckCertificateFile(const QString& path, const sealed_password& password)
{
    const std::optional<QByteArray> blocks = ReadBlocks(path);
    if (!blocks)
        return std::nullopt;
    const certificate_record open = Decipher(blocks->first(kBlockSize), InstallationCipher());
    const certificate_record locked = Decipher(blocks->last(kBlockSize), PasswordCipher(password));
    const bool agree = HaveSameAccount(open, locked) && open.customerName == locked.customerName;
    return agree ? std::optional(locked) : std::nullopt;
}

bool WriteCertificateFile(const QString& path, const certificate_record& record, const sealed_password& password)
{
    return SaveFile(path,
                    Encipher(OpenCopyOf(record), InstallationCipher()) + Encipher(record, PasswordCipher(password)));
}

QString ChangeCertificatePassword(const QString& path, const sealed_password& oldPassword,
                                  const sealed_password& newPassword)
{
    // Another program may change the password at the same moment: the old one is checked on what the file holds.
    const FolderLock lock(path);
    if (!lock.Held())
        return FileErrorText();
    const std::optional<QByteArray> blocks = ReadBlocks(path);
    const std::optional<certificate_record> record = CheckCertificateFile(path, oldPassword);
    if (!blocks || !record)
        return "证书校验失败.";
    if (!SaveFile(path, blocks->first(kBlockSize) + Encipher(*record, PasswordCipher(newPassword))))
        return FileErrorText();
    return {};
}

certificate_lookup FindLoginCertificate(const trade_account& account, const sealed_password& password)
{
    const std::vector<certificate_match> matches = MatchCertificateFiles(account);
    if (matches.empty())
        return {.problem = "本地证书没有找到!"};
    const certificate_match& latest = *std::ranges::max_element(matches, {}, &certificate_match::startDate);
    const auto record = latest.startDate > 0 ? CheckCertificateFile(latest.path, password) : std::nullopt;
    if (!record)
        return {.problem = "证书密码错误,验证安全证书失败!"};
    return {QByteArray(record->data, sizeof record->data)};
}

void DeleteSessionCertificate(const trade_account& account)
{
    const QString kept = ResolvePath(CertificatePathOf(account));
    const std::vector<certificate_match> matches = MatchCertificateFiles(account);
    const auto old = std::ranges::find_if(matches, [&](const auto& match) { return ResolvePath(match.path) != kept; });
    if (old != matches.end())
        RemoveFile(old->path);
}

void SetLoginSecurity(login_form& form, SecurityMode mode, const sealed_password& secret)
{
    form.securityMode = mode;
    if (mode == SecurityMode::PassPhrase)
        form.credentials.passPhrase = secret;
    else if (mode == SecurityMode::Certificate)
        form.findCertificate = [secret](const trade_account& account) { return FindLoginCertificate(account, secret); };
}
