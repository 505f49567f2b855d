// The security services: the pass phrase and the digital certificate.
#include "platform/clock.h"
#include "platform/user_store.h"
#include "practice/centre/business/call.h"

namespace practice::centre {

namespace {

using F = FieldId;

constexpr int kCertificateDataSize = 260;
constexpr int kCertificateBits = 1024;
constexpr int kValidDays = 365;
constexpr int kRenewalDays = 30;

const QString kNoPassPhrase = "该帐号未申请认证口令";
const QString kNoCertificate = "该帐号未申请数字证书";

bool Uses(const SecurityState& state, SecurityService service)
{
    return (state.services & service) != 0;
}

WtLine StatusLine(const SecurityState& state)
{
    return WtLine().SetItemValue(F::SecurityLevel, state.services).SetItemValue(F::PendingReview, state.underReview);
}

// The certificate in use stays valid until the client confirms that it has stored the new one.
CWtCommon HandOutCertificate(SecurityState& state)
{
    if (state.underReview)
        return Reply(StatusLine(state).SetItemValue(F::HasCertificate, 0));
    const int today = Clock::Today();
    state.offered = {RandomBytes(kCertificateDataSize), today, DateNumber(DateOf(today).addDays(kValidDays))};
    return Reply(StatusLine(state)
                     .SetItemValue(F::HasCertificate, 1)
                     .SetItemValue(F::CertificateIssuer, "模拟交易中心")
                     .SetItemValue(F::CertificateStart, state.offered.startDate)
                     .SetItemValue(F::CertificateEnd, state.offered.endDate)
                     .SetItemValue(F::CertificateBits, kCertificateBits)
                     .SetItemBinaryValue(F::CertificateData, state.offered.data));
}

// A login must use the highest service that the customer has completed, and can use no other.
std::optional<QString> LoginProblem(const Call& call)
{
    const SecurityState& state = call.customer.security;
    const int mode = call.in.Int(F::SecurityLevel);
    if (!state.certificate.data.isEmpty()) {
        if (mode != kCertificateService)
            return "该帐号已启用数字证书,请选择CA证书方式登录";
        if (call.in.GetItemBinaryValueFromID(F::CertificateData) != state.certificate.data)
            return "安全证书无效";
        return state.certificate.endDate < Clock::Today() ? std::optional<QString>("安全证书已过期") : std::nullopt;
    }
    if (mode == kCertificateService)
        return kNoCertificate;
    if (!Uses(state, kPassPhraseService))
        return mode == kPassPhraseService ? std::optional(kNoPassPhrase) : std::nullopt;
    if (mode != kPassPhraseService)
        return "该帐号已启用认证口令,请选择认证口令方式登录";
    return call.Text(F::PassPhrase) != state.passPhrase ? std::optional<QString>("认证口令错误") : std::nullopt;
}

CWtCommon LoginCheck(const Call& call)
{
    if (const auto problem = LoginProblem(call))
        return Refuse(*problem);
    SecurityState& state = call.customer.security;
    state.provenSessions.insert(call.sessionId);

    const bool hasCertificate = !state.certificate.data.isEmpty();
    const bool awaitsDownload = Uses(state, kCertificateService) && !hasCertificate && !state.underReview;
    const bool mustApply = state.underReview || state.services < state.requiredService;
    const qint64 daysLeft =
        hasCertificate ? DateOf(Clock::Today()).daysTo(DateOf(state.certificate.endDate)) : kValidDays;
    return Reply(WtLine()
                     .SetItemValue(F::MustApply, mustApply)
                     .SetItemValue(F::SecurityLevel, mustApply ? state.requiredService : state.services)
                     .SetItemValue(F::CertificateReady, !awaitsDownload) // 0 sends the customer to the download
                     .SetItemValue(F::PendingReview, state.underReview)
                     .SetItemValue(F::HasCertificate, state.services != kPlainLogin)
                     .SetItemValue(F::CertificateUpdate, daysLeft <= kRenewalDays)
                     .SetItemValue(F::ExpiryWarning, daysLeft <= kRenewalDays)
                     .SetItemValue(F::DaysLeft, daysLeft));
}

CWtCommon Status(const Call& call)
{
    return Reply(StatusLine(call.customer.security));
}

CWtCommon Apply(const Call& call)
{
    SecurityState& state = call.customer.security;
    const int level = call.in.Int(F::SecurityLevel);
    if (level != kPassPhraseService && level != kCertificateService)
        return Refuse("安全级别无效");
    if (state.services >= level)
        return Refuse("已申请该级别或更高级别的安全服务");
    const bool certificate = level == kCertificateService;
    const QString secret = call.Text(certificate ? F::VerificationCode : F::PassPhrase);
    if (secret.isEmpty())
        return Refuse(certificate ? "验证码不能为空" : "认证口令不能为空");

    state.services |= level;
    (certificate ? state.verificationCode : state.passPhrase) = secret;
    state.underReview = certificate && call.options.reviewCertificates;
    return certificate ? HandOutCertificate(state) : Status(call);
}

CWtCommon ChangePassPhrase(const Call& call)
{
    SecurityState& state = call.customer.security;
    if (!Uses(state, kPassPhraseService))
        return Refuse(kNoPassPhrase);
    if (call.Text(F::PassPhrase) != state.passPhrase)
        return Refuse("原认证口令错误");
    if (call.Text(F::NewPassPhrase).isEmpty())
        return Refuse("认证口令不能为空");
    state.passPhrase = call.Text(F::NewPassPhrase);
    return Done();
}

CWtCommon QueryPassPhrase(const Call& call)
{
    const SecurityState& state = call.customer.security;
    if (!Uses(state, kPassPhraseService))
        return Refuse(kNoPassPhrase);
    return Reply(WtLine().SetItemValue(F::PassPhrase, state.passPhrase));
}

CWtCommon Download(const Call& call)
{
    SecurityState& state = call.customer.security;
    if (!Uses(state, kCertificateService))
        return Refuse(kNoCertificate);
    return call.Text(F::VerificationCode) == state.verificationCode ? HandOutCertificate(state) : Refuse("验证码错误");
}

CWtCommon Update(const Call& call)
{
    SecurityState& state = call.customer.security;
    return state.certificate.data.isEmpty() ? Refuse(kNoCertificate) : HandOutCertificate(state);
}

CWtCommon ConfirmDownload(const Call& call)
{
    SecurityState& state = call.customer.security;
    if (state.offered.data.isEmpty())
        return Refuse("没有待确认的证书");
    state.certificate = std::exchange(state.offered, {});
    return Done();
}

} // namespace

Services SecurityServices()
{
    return {
        {StructId::SecurityInfo, LoginCheck},
        {StructId::SecurityStatus, Status},
        {StructId::SecurityApply, Apply},
        {StructId::ChangePassPhrase, ChangePassPhrase},
        {StructId::QueryPassPhrase, QueryPassPhrase},
        {StructId::DownloadCertificate, Download},
        {StructId::UpdateCertificate, Update},
        {StructId::ConfirmDownload, ConfirmDownload},
    };
}

} // namespace practice::centre
