// CQuoteProtocol: the login, the notices and the code lists.
#include "terminal/quote_session/protocol/quote_protocol.h"

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "terminal/core/caches/info_categories.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/server_clock.h"

namespace {

constexpr int kUserWidth = 13;
constexpr int kMaxWarningDefinitions = 200;

void AdoptServerFeatures(const login_answer& login)
{
    g_serverFeatures = login.features;
    if (!HasServerFeature(ServerFeature::PeriodGrid))
        g_settings.zfPeriod = user_settings().zfPeriod;
    g_deepQuoteGranted = login.deepQuoteGranted;
    g_f10SectionsSupported = login.f10Sections;
    g_f10LargeBlocks = login.f10LargeBlocks && g_settings.netCondition != 0;
    g_companyInfoSourceCount = int(login.infoSourceNames.size());
    for (size_t i = 0; i < login.infoSourceNames.size(); ++i)
        g_companyInfoSources[i].name = login.infoSourceNames[i].value_or(g_companyInfoSources[i].name);
}

stock_code_record* FindByCode(std::span<stock_code_record> records, const GbkText<kCodeWidth>& code)
{
    const auto found = std::ranges::find_if(records, [&code](const stock_code_record& record) {
        return std::strncmp(record.code.bytes, code.bytes, kCodeWidth) == 0;
    });
    return found == records.end() ? nullptr : &*found;
}

} // namespace

bool CQuoteProtocol::RequestUserLogin(const QString& user, const QString& password, bool headOffice)
{
    return Send(RequestBody(BodyCode::UserLogin)
                    .TerminatedText(user, kUserWidth)
                    .TerminatedText(password, kUserWidth)
                    .U8(headOffice)
                    .PadTo(32));
}

std::optional<user_login_answer> CQuoteProtocol::ReadUserLoginAnswer() const
{
    return DecodeUserLoginAnswer(Body());
}

bool CQuoteProtocol::RequestUserCheck(const QString& user)
{
    return Send(RequestBody(BodyCode::UserCheck).U8(2).U8(2).TerminatedText(user, kUserWidth).PadTo(38));
}

bool CQuoteProtocol::ReadUserCheck() const
{
    return DecodeRecord<uint8_t>(Body()) == 0;
}

bool CQuoteProtocol::RequestLogin()
{
    return Send(RequestBody(BodyCode::Login).U8(1));
}

std::optional<login_answer> CQuoteProtocol::ReadLoginAnswer()
{
    std::optional<login_answer> login = DecodeLoginAnswer(Body());
    if (!login || !login->accepted)
        return login;

    g_serverClockOffset = Clock::Now().time().secsTo(login->serverTime.time());
    g_tradingDate = DateNumber(login->serverTime.date());
    g_marketSessions = login->sessions;
    g_localDataStale = login->dataStale;
    g_quoteServerText = login->serverText;
    AdoptServerFeatures(*login);
    m_urgentNoticeNumber = login->urgentNoticeNumber;
    m_urgentNoticeByUser = login->urgentNoticeByUser;
    OpenWebAddress(login->webPage);
    return login;
}

bool CQuoteProtocol::RequestVersionCheck(const QString& channelId, float version, int whichAutoUpInfo)
{
    return Send(RequestBody(BodyCode::VersionCheck)
                    .TerminatedText(channelId, 10)
                    .U8(0)
                    .F32(version)
                    .U8(uint8_t(whichAutoUpInfo) - 1)
                    .PadTo(32));
}

std::optional<version_answer> CQuoteProtocol::ReadVersionCheck() const
{
    std::optional<version_answer> answer = DecodeVersionAnswer(Body());
    if (answer)
        SaveUpgradeFlag(answer->notice);
    return answer;
}

bool CQuoteProtocol::RequestStatusNotice()
{
    return Send(RequestBody(BodyCode::StatusNotice));
}

void CQuoteProtocol::ReadStatusNotice() const
{
    constexpr int kShortestText = 3;
    std::optional<status_notice> notice = DecodeStatusNotice(Body());
    if (!notice)
        return;
    if (notice->validUntil < Clock::Today() || GbkWidth(notice->text) < kShortestText)
        notice->validUntil = 0;
    if (!IsWebAddress(notice->link))
        notice->link.clear();
    g_statusNotice = *notice;
}

bool CQuoteProtocol::RequestNewsCategories()
{
    return Send(RequestBody(BodyCode::NewsCategories));
}

void CQuoteProtocol::ReadNewsCategories() const
{
    if (const std::optional<QByteArray> categories = ConvertNewsCategories(Body(), Clock::Now().date())) {
        SetServerCategories(*categories);
        SaveFileIfChanged(ServerCategoryPath(), *categories);
    }
}

bool CQuoteProtocol::RequestWarningDefinitions()
{
    return Send(RequestBody(BodyCode::WarningDefinitions).U16(kMaxWarningDefinitions).U32(0));
}

std::vector<srv_warn_condition> CQuoteProtocol::ReadWarningDefinitions() const
{
    return OrEmpty(DecodeCountedRecords<srv_warn_condition>(Body(), kMaxWarningDefinitions));
}

bool CQuoteProtocol::RequestUrgentNotice(const QString& user)
{
    if (m_urgentNoticeByUser)
        return Send(RequestBody(BodyCode::UrgentNoticeForUser).TerminatedText(user, 54));
    return Send(RequestBody(BodyCode::UrgentNotice));
}

void CQuoteProtocol::ReadUrgentNotice() const
{
    if (Body().U8() != 1)
        SaveUrgentNotice(std::nullopt);
    else if (const std::optional<urgent_notice_record> notice = DecodeUrgentNotice(Body()))
        SaveUrgentNotice(notice);
}

bool CQuoteProtocol::RequestKeepAlive()
{
    return Send(RequestBody(BodyCode::KeepAlive));
}

std::optional<keep_alive_answer> CQuoteProtocol::ReadKeepAlive()
{
    ByteReader body = Body();
    const uint16_t noticeNumber = body.U16();
    const keep_alive_answer answer{noticeNumber > m_urgentNoticeNumber, body.I32(), body.I32()};
    if (body.Overran())
        return std::nullopt;
    m_urgentNoticeNumber = std::max(m_urgentNoticeNumber, noticeNumber);
    return answer;
}

bool CQuoteProtocol::RequestSecurityCount(int market, int date)
{
    return Send(RequestBody(BodyCode::SecurityCount).U16(market).I32(date));
}

int CQuoteProtocol::ReadSecurityCount() const
{
    return std::max<int>(Body().I16(), 0);
}

bool CQuoteProtocol::RequestSecurityListPart(int market, int first)
{
    return Send(RequestBody(BodyCode::SecurityListPart).U16(market).U16(first));
}

std::vector<security_list_entry> CQuoteProtocol::ReadSecurityListPart() const
{
    return OrEmpty(DecodeCountedRecords<security_list_entry>(Body()));
}

bool CQuoteProtocol::RequestBaseInfo(Securities securities)
{
    return Send(RequestBody(BodyCode::BaseInfo).List(securities));
}

std::optional<int> CQuoteProtocol::ReadBaseInfo(std::span<stock_code_record> shenzhen,
                                                std::span<stock_code_record> shanghai) const
{
    const auto entries = DecodeCountedRecords<base_info_entry>(Body());
    if (!entries)
        return std::nullopt;
    for (const base_info_entry& entry : *entries) {
        if (stock_code_record* record = FindByCode(entry.market == MARKET_SZ ? shenzhen : shanghai, entry.code)) {
            record->tradableShares = entry.tradableShares;
            record->base = entry.base;
        }
    }
    return entries->size();
}

bool CQuoteProtocol::RequestCapitalChanges(Securities securities)
{
    return Send(RequestBody(BodyCode::CapitalChanges).List(securities));
}

std::optional<int> CQuoteProtocol::ReadCapitalChanges() const
{
    const auto entries = DecodeCapitalChanges(Body());
    if (!entries)
        return std::nullopt;
    std::vector<capital_change_record> all = ReadCapitalChangeFile();
    for (const capital_change_entry& entry : *entries)
        MergeCapitalChanges(all, entry);
    return SaveCapitalChangeFile(all) ? std::optional<int>(entries->size()) : std::nullopt;
}
