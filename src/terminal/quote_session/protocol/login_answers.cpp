#include "terminal/quote_session/protocol/login_answers.h"

#include "platform/clock.h"
#include "terminal/core/securities/pinyin.h"

namespace {

// For the texts at the end of an answer, where a server may leave out the padding.
QString TextUpTo(ByteReader& body, qsizetype width)
{
    return body.Text(std::min(width, body.Remaining()));
}

// The bytes as they came, cut to `room`.
template <size_t N>
void CopyText(GbkText<N>& field, QByteArrayView text, size_t room = N - 1)
{
    std::copy_n(text.data(), std::min<size_t>(text.size(), room), field.bytes);
}

QDateTime DecodeServerTime(ByteReader& body)
{
    const int year = body.U16();
    const int day = body.U8();
    const int month = body.U8();
    const int minute = body.U8();
    const int hour = body.U8();
    body.Skip(1); // hundredths
    const QTime time(hour, minute, body.U8());
    return time.isValid() ? Clock::ExchangeTime({year, month, day}, time) : QDateTime();
}

std::vector<std::optional<QString>> DecodeInfoSourceNames(ByteReader& body, int count)
{
    constexpr int kMaxSources = 3;
    std::vector<std::optional<QString>> names(count >= 1 && count <= kMaxSources ? count : 1);
    for (std::optional<QString>& name : names) {
        if (const QString field = TextUpTo(body, 10); field.startsWith('#'))
            name = field.sliced(1);
    }
    return names;
}

} // namespace

std::optional<user_login_answer> DecodeUserLoginAnswer(ByteReader body)
{
    constexpr int kVerificationOffset = 51;
    constexpr int kBranchWidth = 26;
    user_login_answer answer{body.U8() != 0, TextUpTo(body, 48)};
    if (!answer.accepted)
        return IfWhole(body, answer);

    body.Seek(kVerificationOffset);
    answer.needsTradeVerification = body.U8() == 1;
    for (int count = answer.needsTradeVerification ? body.I16() : 0; count > 0 && !body.Overran(); --count)
        answer.branchIds << body.Text(kBranchWidth);
    return IfWhole(body, answer);
}

std::optional<login_answer> DecodeLoginAnswer(ByteReader body)
{
    login_answer answer{body.U8() == 0};
    if (!answer.accepted)
        return answer;

    answer.serverTime = DecodeServerTime(body);
    answer.sessions = body.Read<std::array<SessionTable, 2>>();
    answer.dataStale = body.U8();
    answer.codeLists[MARKET_SZ] = {body.I32(), body.I32()};
    answer.codeLists[MARKET_SH] = {body.I32(), body.I32()};
    answer.features = body.U8();
    answer.deepQuoteGranted = body.U8();
    answer.f10Sections = body.U8();
    answer.urgentNoticeNumber = body.U16();
    answer.f10LargeBlocks = body.U8();
    const int sourceCount = body.U8();
    answer.urgentNoticeByUser = body.U8();
    answer.hasBackupHosts = body.U8();
    const bool hasWebPage = body.U8();
    answer.serverText = TextUpTo(body, 21);
    if (const QString address = TextUpTo(body, 70); hasWebPage)
        answer.webPage = address;
    answer.infoSourceNames = DecodeInfoSourceNames(body, sourceCount);
    return answer.serverTime.isValid() ? IfWhole(body, answer) : std::nullopt;
}

std::optional<version_answer> DecodeVersionAnswer(ByteReader body)
{
    constexpr int kRefusalOffset = 3;
    constexpr int kNoticeOffset = 53;
    constexpr float kMinVersion = 0.001F;
    version_answer answer{body.U8() != 0};
    if (!answer.accepted) {
        answer.refusal = body.At(kRefusalOffset).TerminatedText();
        return IfWhole(body, answer);
    }

    upgrade_notice& notice = answer.notice;
    notice.information = body.U8();
    body.Seek(kNoticeOffset);
    const auto level = body.Read<UpgradeLevel>();
    notice.version = body.F32();
    notice.level = notice.version >= kMinVersion ? level : UpgradeLevel::None;
    CopyText(notice.title, body.Bytes(sizeof notice.title));
    CopyText(notice.text, body.Rest());
    return IfWhole(body, answer);
}

std::optional<status_notice> DecodeStatusNotice(ByteReader body)
{
    const status_notice notice{body.I32(), TextUpTo(body, 81), body.TerminatedText()};
    return IfWhole(body, notice);
}

std::optional<urgent_notice_record> DecodeUrgentNotice(ByteReader body)
{
    body.Skip(1);
    urgent_notice_record notice{.date = body.I32()};
    const auto [titleLength, sourceLength, textLength] = body.Read<std::array<uint16_t, 3>>();
    CopyText(notice.title, body.Bytes(titleLength));
    CopyText(notice.source, body.Bytes(sourceLength), sizeof notice.source);
    CopyText(notice.text, body.Bytes(textLength), sizeof notice.text);
    return IfWhole(body, notice);
}

std::optional<QByteArray> ConvertNewsCategories(ByteReader body, QDate today)
{
    constexpr int kNameWidth = 22;
    constexpr int kPathWidth = 40;
    constexpr uint16_t kKeptKind = 117;
    constexpr uint16_t kUsualKind = 124;
    const int count = std::max<int>(body.I16(), 0);
    ByteWriter file;
    file.U16(count).Bytes(body.Bytes(count * kNameWidth));
    if (body.Overran())
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        file.U16(body.U16() == kKeptKind ? kKeptKind : kUsualKind);
    for (int i = 0; i < count; ++i)
        file.Text(today.toString("MMdd"), kPathWidth);
    body.Skip(count * kPathWidth);
    return IfWhole(body, file.Take());
}

stock_code_record ConvertSecurityListEntry(const security_list_entry& entry, int market)
{
    stock_code_record record{};
    CopyText(record.code, entry.code.View());
    CopyText(record.name, entry.name.View());
    record.volumeUnit = entry.volumeUnit;
    record.averageMinuteVolume = entry.averageMinuteVolume;
    record.priceDigits = entry.priceDigits;
    record.prevClose = entry.prevClose;
    record.baseInfoChanges = entry.baseInfoChanges;
    record.capitalChanges = entry.capitalChanges;
    record.market = uint8_t(market);
    record.category = MarketCategory::Domestic;
    record.initials = GetNameInitials(record.Name());
    return record;
}

std::optional<std::vector<capital_change_entry>> DecodeCapitalChanges(ByteReader body)
{
    const int count = body.I16();
    return DecodeList(body, count, kUnlimitedRoom, [](ByteReader& entry) {
        const SecurityId security = DecodeListEntry(entry);
        const int records = entry.U16();
        return capital_change_entry{security, OrEmpty(DecodeRecords<capital_change_record>(entry, records))};
    });
}

void MergeCapitalChanges(std::vector<capital_change_record>& all, const capital_change_entry& entry)
{
    const QByteArray code = ToGbk(entry.security.code);
    const auto isOwn = [&](const capital_change_record& record) {
        return (record.market == entry.security.market || !IsMainMarket(entry.security.market)) &&
               record.code.View() == code;
    };
    const auto first = std::ranges::find_if(all, isOwn);
    const auto place = all.erase(first, std::find_if_not(first, all.end(), isOwn));
    all.insert(place, entry.records.begin(), entry.records.end());
}
