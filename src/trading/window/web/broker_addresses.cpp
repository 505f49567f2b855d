#include "trading/window/web/broker_addresses.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "trading/session/environment.h"
#include "trading/session/trade_session.h"

#include <QUrl>

namespace {

constexpr int kMaxAddressLength = 511;

QString Pattern(const char* section, const QString& key)
{
    return Profile(BrokerConfigPath()).Text(section, key).left(kMaxAddressLength);
}

QString ForCurrentAccount(QString pattern)
{
    const CTradeSession& session = CurrentSession();
    return pattern.replace("###", QString::number(session.session_id))
        .replace("@@@@@@@@", QUrl::toPercentEncoding(session.account));
}

} // namespace

bool IsWebPage(PageId id)
{
    return (id >= PageId::FirstWebPage && id <= PageId::LastWebPage) || id == PageId::AccountDiagnosis;
}

QString WebPageAddress(PageId id)
{
    if (id == PageId::AccountDiagnosis)
        return AccountDiagnosisAddress();
    return ForCurrentAccount(Pattern("WTURL", Format("URL%02d", int(id) - int(PageId::FirstWebPage))));
}

QString AccountDiagnosisAddress()
{
    return ForCurrentAccount(Pattern("ZHDiagnose", "URL"));
}

QString StockDiagnosisAddress(const QString& code)
{
    return Pattern("GPDiagnose", "URL").replace("xxxxx", QUrl::toPercentEncoding(code));
}
