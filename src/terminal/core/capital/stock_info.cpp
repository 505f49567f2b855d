#include "terminal/core/capital/stock_info.h"

#include "libs/codecs/blowfish.h"
#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/pinyin.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"

namespace {

constexpr int kFirstEventDate = 10; // a smaller number marks an unused record
constexpr int kLastDateWithoutRatings = 20060101;

QString CapitalChangePath()
{
    return HqCachePath("gbbq");
}

std::span<char> EncipheredPart(capital_change_record& record)
{
    return {reinterpret_cast<char*>(&record), 3 * CBlowfish::kBlockSize};
}

template <size_t N>
void Terminate(GbkText<N>& text)
{
    text.bytes[N - 1] = 0;
}

// The server pads codes with all sorts of bytes.
template <size_t N>
void CleanCode(GbkText<N>& code)
{
    Terminate(code);
    QByteArray bytes = code.View().toByteArray();
    std::ranges::replace_if(
        bytes, [](char byte) { return byte < 0 || !std::isalnum(byte); }, ' ');
    code = QString::fromLatin1(bytes.trimmed());
}

void ConvertDividend(capital_change_record& change, const CStockInfoTable::ExchangeRates& rates)
{
    if (change.type != CapitalChange::Dividend || change.a <= kMinPrice)
        return;
    const SecurityKind kind = GetSecurityKind(change.market, change.code.Text());
    if (kind == SecurityKind::SzBShare)
        change.a /= rates.hongKong;
    else if (kind == SecurityKind::ShBShare)
        change.a /= rates.dollar;
}

bool IsExRights(CapitalChange type)
{
    return type == CapitalChange::Dividend || type >= CapitalChange::Split;
}

// Whether its values are the share capital before and after.
bool StatesCapital(CapitalChange type)
{
    return type > CapitalChange::Dividend && type < CapitalChange::Split && type != CapitalChange::StateSharesPlaced &&
           type != CapitalChange::NewIssue;
}

ShareCapital PresentCapital(const stock_code_record* record)
{
    return record ? ShareCapital{record->tradableShares, record->base.finance.zgb} : ShareCapital{};
}

// The number of groups, the size of each, then their members.
std::vector<std::vector<stock_relation_record>> ParseRelationGroups(ByteReader file)
{
    ByteReader sizes = file.Sub(file.I16() * qsizetype(sizeof(int16_t)));
    std::vector<std::vector<stock_relation_record>> groups;
    while (!sizes.AtEnd()) {
        auto group =
            ParseRecords<stock_relation_record>(file.Bytes(sizes.I16() * qsizetype(sizeof(stock_relation_record))));
        for (stock_relation_record& member : group)
            CleanCode(member.code);
        if (!group.empty())
            groups.push_back(std::move(group));
    }
    if (file.Overran())
        groups.clear();
    return groups;
}

template <typename Entry>
std::vector<Entry> Select(const std::vector<Entry>& entries, auto wanted)
{
    std::vector<Entry> selected;
    std::ranges::copy_if(entries, std::back_inserter(selected), wanted);
    return selected;
}

} // namespace

std::vector<capital_change_record> ReadCapitalChangeFile()
{
    const QByteArray bytes = ReadFile(CapitalChangePath()).value_or(QByteArray());
    ByteReader file(bytes);
    const int count = file.I32();
    auto records = ParseRecords<capital_change_record>(file.Rest());
    if (records.empty() || std::ssize(records) != count)
        return {};
    const CBlowfish cipher(g_dataFileKeys.capitalChanges);
    for (capital_change_record& record : records) {
        cipher.DecryptBuffer(EncipheredPart(record));
        Terminate(record.code);
    }
    return records;
}

bool SaveCapitalChangeFile(std::span<const capital_change_record> records)
{
    const CBlowfish cipher(g_dataFileKeys.capitalChanges);
    ByteWriter file;
    file.I32(int32_t(records.size()));
    for (capital_change_record record : records) {
        cipher.EncryptBuffer(EncipheredPart(record));
        file.Write(record);
    }
    return SaveFile(CapitalChangePath(), file.Data());
}

bool IsValidRatingDate(int date)
{
    return date > kLastDateWithoutRatings && date <= g_tradingDate && MonthStartDate(date) != 0;
}

bool CStockInfoTable::LoadCapitalChanges()
{
    if (!m_changes.empty())
        return true;
    for (capital_change_record& change : ReadCapitalChangeFile()) {
        if (change.date < kFirstEventDate)
            continue;
        ConvertDividend(change, m_rates);
        m_changesOfCode[change.code.View().toByteArray()].push_back(int(m_changes.size()));
        m_changes.push_back(change);
    }
    return !m_changes.empty();
}

std::vector<capital_change_record> CStockInfoTable::GetCapitalChanges(const stock_code_record* record, Changes which)
{
    if (!record || !LoadCapitalChanges())
        return {};
    std::vector<capital_change_record> changes;
    for (const int position : m_changesOfCode.value(record->code.View().toByteArray())) {
        const capital_change_record& change = m_changes[position];
        const bool sameMarket = change.market == record->market || !IsMainMarket(record->market);
        if (sameMarket && (which == Changes::All || IsExRights(change.type)))
            changes.push_back(change);
    }
    return changes;
}

std::vector<capital_change_record> CStockInfoTable::GetRecentCapitalChanges()
{
    LoadCapitalChanges();
    return Select(m_changes, [](const capital_change_record& change) { return change.date >= g_localDataDate; });
}

ShareCapital CStockInfoTable::GetCapitalAtDate(const stock_code_record* record, int date)
{
    ShareCapital capital = PresentCapital(record);
    for (const capital_change_record& change : GetCapitalChanges(record)) {
        if (!StatesCapital(change.type))
            continue;
        if (date < change.date)
            return {change.a, change.b};
        capital = {change.c, change.d};
    }
    return capital;
}

std::vector<ShareCapital> CStockInfoTable::GetCapitalSeries(const stock_code_record* record, std::span<const int> dates)
{
    if (dates.empty())
        return {};
    const auto changes = Select(GetCapitalChanges(record), [&](const capital_change_record& change) {
        return StatesCapital(change.type) && change.date >= dates.front();
    });
    const auto first = std::ranges::find_if(changes, [](const capital_change_record& change) { return change.a > 1; });
    std::vector<ShareCapital> series(dates.size(), first == changes.end() ? PresentCapital(record)
                                                                          : ShareCapital{first->a, first->b});
    for (const capital_change_record& change : changes) {
        if (change.c <= kMinPrice || change.date > dates.back())
            continue;
        // A change on a day without a bar shows from the bar before it.
        const auto later = std::ranges::find_if(dates, [&](int date) { return date > change.date; });
        std::fill(series.begin() + (later - dates.begin() - 1), series.end(), ShareCapital{change.c, change.d});
    }
    return series;
}

std::vector<stock_relation_record> CStockInfoTable::GetRelations(const stock_code_record* record, int capacity)
{
    if (!record)
        return {};
    if (m_relationGroups.empty())
        m_relationGroups = ParseRelationGroups(ReadFile(HqCachePath("relation.dat")).value_or(QByteArray()));
    std::vector<stock_relation_record> related;
    for (const auto& group : m_relationGroups) {
        if (std::ranges::none_of(group, [&](const auto& member) { return member.code == record->code; }))
            continue;
        if (std::ssize(related) + std::ssize(group) >= capacity)
            break;
        related.insert(related.end(), group.begin(), group.end());
    }
    return related;
}

const std::vector<former_name_record>& CStockInfoTable::GetAllFormerNames()
{
    if (m_formerNames.empty()) {
        m_formerNames = ReadRecords<former_name_record>(HqCachePath("profile.dat"));
        for (former_name_record& former : m_formerNames) {
            CleanCode(former.code);
            Terminate(former.name);
            Terminate(former.reason);
            m_formerInitials.push_back(ToGbk(GetNameInitials(former.name.Text())));
        }
    }
    return m_formerNames;
}

const std::vector<QByteArray>& CStockInfoTable::GetFormerNameInitials()
{
    GetAllFormerNames();
    return m_formerInitials;
}

std::vector<former_name_record> CStockInfoTable::GetFormerNames(const stock_code_record* record)
{
    return Select(GetAllFormerNames(), [record](const former_name_record& former) {
        return record && former.market == record->market && former.code.View() == record->code.View();
    });
}

const std::vector<rating_record>& CStockInfoTable::GetAllRatings()
{
    if (!g_showRatings) {
        m_ratings.clear();
    } else if (m_ratings.empty()) {
        m_ratings = ReadRecords<rating_record>(HqCachePath("stockgrade.dat"));
        for (rating_record& rating : m_ratings) {
            Terminate(rating.code);
            Terminate(rating.text);
        }
    }
    return m_ratings;
}

std::vector<rating_record> CStockInfoTable::GetRatings(const stock_code_record* record)
{
    return Select(GetAllRatings(), [record](const rating_record& rating) {
        return record && rating.code.View() == record->code.View() && IsValidRatingDate(rating.date);
    });
}
