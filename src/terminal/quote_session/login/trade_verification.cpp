#include "terminal/quote_session/login/trade_verification.h"

#include "libs/crypto/hash.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/time/dates.h"
#include "terminal/core/time/sessions.h"
#include "terminal/quote_session/login/connect_config.h"

namespace {

// It is stored protected, so it holds for one desktop user and cannot be edited.
struct [[gnu::packed]] trade_verify_record {
    GbkText<76> installation;
    int32_t date;
    GbkText<26> text;
    uint16_t quoteHostCount;
};
static_assert(sizeof(trade_verify_record) == 108);

QString RecordPath()
{
    return UserPath("jyverify.dat");
}

// A digest, since a path may be of any length.
QString InstallationId()
{
    return MD5_Buffer(g_homeDir.toUtf8());
}

// The first login is verified before the server has told its date.
int ServerDate()
{
    return g_tradingDate ? g_tradingDate : Clock::Today();
}

} // namespace

bool SaveTradeVerifyRecord(const QString& text)
{
    trade_verify_record record{.date = ServerDate(), .quoteHostCount = uint16_t(g_quoteHosts.Count())};
    record.installation = InstallationId();
    record.text = text;
    const std::optional<QByteArray> sealed = ProtectData(BytesOf(record));
    return sealed && SaveFile(RecordPath(), *sealed);
}

bool IsTradeVerificationValid()
{
    const std::optional<QByteArray> sealed = ReadFile(RecordPath());
    const std::optional<QByteArray> bytes = sealed ? UnprotectData(*sealed) : std::nullopt;
    if (!bytes)
        return false;
    const auto record = ByteReader(*bytes).Read<trade_verify_record>();
    return record.installation.Text() == InstallationId() &&
           DaysBetween(ServerDate(), record.date) < g_connectConfig.verification.reVerifySpan;
}

bool IsBrokerVerificationRecent()
{
    constexpr int kEarliest = 20000101;
    constexpr int kLatest = 21000101;
    constexpr int kValidDays = 20;
    const int date = Profile(HomePath("buser.ini")).Int("user", "validatetime", kEarliest);
    return date >= kEarliest && date <= kLatest && DateOf(date).isValid() &&
           DaysBetween(ServerDate(), date) < kValidDays;
}

bool NeedsTradeVerification(bool serverDemandsIt)
{
    constexpr int kMinutesAroundSessions = 30;
    if (g_connectConfig.verifyStyle != VerifyStyle::BrokerSoftware)
        return serverDemandsIt && !IsTradeVerificationValid();
    return DateOf(ServerDate()).dayOfWeek() <= Qt::Friday && IsNearTradingTime(kMinutesAroundSessions) &&
           !IsBrokerVerificationRecent();
}
