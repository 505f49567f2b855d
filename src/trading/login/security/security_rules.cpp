#include "trading/login/security/security_rules.h"

#include "trading/login/security/cert_input_dlgs.h"

#include <QRandomGenerator>

using enum SecurityMode;

namespace {

SecurityMode Highest(int services)
{
    return services & int(Certificate) ? Certificate : services & int(PassPhrase) ? PassPhrase : VerificationCode;
}

} // namespace

bool security_services::CanApplyHigher() const
{
    return CanApplyFor(Highest(offered));
}

bool security_services::CanApplyFor(SecurityMode service) const
{
    return Offers(service) && !Has(Highest(offered)) && Highest(inForce) < service;
}

QString MustApplyText(const security_state& security, bool pendingReview)
{
    const security_services services{security.servicesOffered};
    const auto required = SecurityMode(security.requiredLevel);
    if (required == PassPhrase && services.Offers(PassPhrase))
        return services.Offers(Certificate) ? "您必须申请'认证口令'或者'数字证书'安全服务才能正常使用本系统."
                                            : "您必须申请'认证口令'安全服务才能正常使用本系统.";
    if ((required == PassPhrase || required == Certificate) && services.Offers(Certificate))
        return "您必须申请'数字证书'安全服务才能正常使用本系统.";
    return pendingReview ? "正在等待证书审核,请稍候重试." : "您必须申请更高级别的安全服务才能正常使用本系统";
}

QString DrawApplicationCode()
{
    constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString code;
    for (int i = 0; i < CVerifyCodeDlg::kCodeLength; ++i)
        code += kAlphabet[QRandomGenerator::system()->bounded(int(kAlphabet.size()))];
    return code;
}
