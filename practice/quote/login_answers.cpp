// The login, the notices, and the data that a client takes over after it.

#include "practice/market/company.h"
#include "practice/market/figures.h"
#include "practice/quote/answers.h"
#include "practice/quote/encoding.h"
#include "practice/quote/server_files.h"
#include "practice/quote/texts.h"
#include "practice/quote/warning_feed.h"

namespace practice {

namespace {

constexpr qsizetype kProbeAnswerSize = 427;
constexpr size_t kListPartSize = 1000;
constexpr size_t kMostBaseRecords = 200;
constexpr size_t kMostCapitalStocks = 80;

enum CapitalChangeType : uint8_t { Dividend = 1, BonusSharesListed = 2 };

// Differs between markets that list different things, so that a client never keeps another market's files.
int Edition(const Market& market)
{
    return Dice(market.Options().seed, Dice::Identity, market.Options().securities).Below(9000) + 1;
}

int BaseInfoVersion(const Query& query, const Security& security)
{
    const bool hasNone = security.IsIndex() || security.kind == Kind::Repo;
    return hasNone ? 0 : Edition(query.market) + query.now.date / 100 % 10000 + query.settings.baseInfoRevision;
}

int CapitalVersion(const Query& query, const Security& security)
{
    const std::vector<Payout> payouts = query.market.Payouts(security, query.now);
    return payouts.empty() ? 0 : Edition(query.market) + payouts.back().day % 10000 + query.settings.capitalRevision;
}

void PutSessions(ByteWriter& out)
{
    constexpr Hours hours;
    for (const int minute :
         {hours.open, hours.pause, hours.resume, hours.close, hours.close, hours.close, hours.close, hours.close})
        out.U16(minute);
}

void PutFinancials(ByteWriter& out, const Security& security, const Accounts& accounts, const Market& market)
{
    // Total, state, founders', legal persons', B, H and staff shares.
    const double locked = accounts.totalShares - accounts.tradableShares;
    for (const double shares : {accounts.totalShares, locked * 0.6, 0.0, locked * 0.4, 0.0, 0.0, 0.0})
        out.F32(float(shares));

    // A warrant has its exercise ratio in the place of the intangible assets, and its exercise price last.
    const Security* share =
        security.kind == Kind::Warrant ? market.Find(security.market, security.underlying) : nullptr;
    const double assets = accounts.assets, debts = assets - accounts.netAssets, profit = accounts.netProfit;
    const double money[] = {
        assets,
        assets * 0.45,
        assets * 0.35,
        share ? 1 : assets * 0.05,
        assets * 0.1, // current, fixed, intangible, invested
        debts * 0.7,
        debts * 0.3,
        accounts.netAssets * 0.35,
        accounts.netAssets, // current, long-term, reserve, net
        accounts.revenue,
        accounts.revenue * 0.3,
        profit * 0.05,
        profit * 1.28,
        profit * 0.1, // main, other, operating, investment
        profit * 1.2,
        profit * 0.4,
        assets * 0.12, // operating and total cash flow, stock
        profit * 1.33,
        profit * 1.02,
        profit,
        accounts.netAssets * 0.3, // before and after tax, net, retained
    };
    for (const double tenThousands : money)
        out.F32(float(tenThousands * 10));
    out.F32(float(share ? std::round(share->usualPrice * 9.5) / 10 : accounts.NetAssetsPerShare()));
}

void PutCapitalChanges(ByteWriter& out, const Query& query, const Security& security)
{
    const std::vector<Payout> payouts = query.market.Payouts(security, query.now);
    const Accounts accounts = AccountsOf(security, query.now.date);
    double partOfToday = 1; // of today's shares, before the payout at hand
    for (const Payout& payout : payouts)
        partOfToday /= 1 + payout.bonusPerTen / 10.0;

    ByteWriter records;
    int count = 0;
    const auto put = [&](int day, CapitalChangeType type, std::array<double, 4> values) {
        PutEntry(records, security).U8(0).I32(query.now.DateOf(day)).U8(type);
        for (const double value : values)
            records.F32(float(value));
        ++count;
    };
    for (const Payout& payout : payouts) {
        put(payout.day, Dividend, {payout.cashPerTen, 0, double(payout.bonusPerTen), 0});
        if (payout.bonusPerTen == 0)
            continue;
        const double before = std::exchange(partOfToday, partOfToday * (1 + payout.bonusPerTen / 10.0));
        put(payout.day, BonusSharesListed,
            {accounts.tradableShares * before, accounts.totalShares * before, accounts.tradableShares * partOfToday,
             accounts.totalShares * partOfToday});
    }
    PutEntry(out, security).U16(count).Bytes(records.Data());
}

} // namespace

QByteArray AnswerProbe(Query& query)
{
    return ByteWriter().I32(query.settings.loadPercent * 50).I32(5000).PadTo(kProbeAnswerSize).Take();
}

QByteArray AnswerUserLogin(Query& query)
{
    const QuoteSettings& settings = query.settings;
    ByteWriter out;
    out.U8(settings.userRefusal.isEmpty()).TerminatedText(settings.userRefusal, 49).PadTo(51);
    out.U8(settings.demandsVerification).U16(settings.servedBranches.size());
    for (const QString& branch : settings.servedBranches)
        out.TerminatedText(branch, 26);
    return out.Take();
}

QByteArray AnswerUserCheck(Query& query)
{
    return ByteWriter().U8(!query.settings.userRefusal.isEmpty()).PadTo(4).Take();
}

QByteArray AnswerLogin(Query& query)
{
    const QuoteSettings& settings = query.settings;
    const auto [date, day, second] = query.now;
    ByteWriter out;
    out.U8(settings.refusesService).U16(date / 10000).U8(date % 100).U8(date / 100 % 100);
    out.U8(second / 60 % 60).U8(second / 3600).U8(0).U8(second % 60);
    PutSessions(out);
    PutSessions(out);
    out.U8(settings.dataIsStale);
    for (const int market : {kShenzhen, kShanghai})
        out.I32(date).I32((Edition(query.market) + market + settings.listRevision) * 100);
    out.U8(settings.features).U8(settings.grantsDeepQuotes).U8(settings.offersCompanySections);
    out.U16(settings.urgentNoticeNumber).U8(settings.offersLargeTextBlocks).U8(std::size(kCompanyTextKinds));
    out.U8(settings.wantsLongNoticeRequest)
        .U8(!query.files.Get("hostbak.ini").isEmpty())
        .U8(!settings.webPage.isEmpty());
    out.TerminatedText(settings.name, 21).TerminatedText(settings.webPage, 70);
    for (const char* kind : kCompanyTextKinds)
        out.U8('#').TerminatedText(kind, 9);
    return out.Take();
}

QByteArray AnswerVersionCheck(Query& query)
{
    const QuoteSettings& settings = query.settings;
    const Upgrade upgrade = settings.upgrade.value_or(Upgrade{});
    ByteWriter out;
    out.U8(settings.versionRefusal.isEmpty())
        .U8(settings.upgrade.has_value())
        .U8(0)
        .TerminatedText(settings.versionRefusal, 50);
    const int level = settings.upgrade.has_value() + upgrade.compulsory; // 0 none, 1 offered, 2 required
    out.U8(level).F32(upgrade.version).TerminatedText(upgrade.title, 120);
    return out.TerminatedText(upgrade.text, 2047).Take();
}

QByteArray AnswerStatusNotice(Query& query)
{
    const QuoteSettings& settings = query.settings;
    const int validUntil = DateOfDay(query.now.day + 20);
    return ByteWriter()
        .I32(validUntil)
        .TerminatedText(settings.statusNotice, 81)
        .TerminatedText(settings.statusLink, 200)
        .Take();
}

QByteArray AnswerUrgentNotice(Query& query)
{
    const UrgentNotice notice = query.settings.urgentNotice.value_or(UrgentNotice{});
    const QByteArray title = ToGbk(notice.title), source = ToGbk(notice.source), text = ToGbk(notice.text);
    ByteWriter out;
    out.U8(query.settings.urgentNotice.has_value())
        .I32(query.now.date)
        .U16(title.size())
        .U16(source.size())
        .U16(text.size());
    return out.Bytes(title).Bytes(source).Bytes(text).Take();
}

QByteArray AnswerKeepAlive(Query& query)
{
    const QuoteSettings& settings = query.settings;
    return ByteWriter()
        .U16(settings.urgentNoticeNumber)
        .I32(query.warnings.NewestNumber())
        .I32(settings.advertRevision)
        .Take();
}

QByteArray AnswerSecurityCount(Query& query)
{
    const int market = query.U16();
    return ByteWriter().U16(market <= kShanghai ? query.market.Securities(market).size() : 0).Take();
}

QByteArray AnswerSecurityList(Query& query)
{
    const int market = query.U16();
    const std::span<const Security> all =
        market <= kShanghai ? query.market.Securities(market) : std::span<const Security>();
    const size_t first = std::min<size_t>(query.U16(), all.size());
    const std::span<const Security> part = all.subspan(first, std::min(kListPartSize, all.size() - first));

    ByteWriter out;
    out.U16(part.size());
    for (const Security& security : part) {
        out.Bytes(security.code.toLatin1()).I16(int16_t(security.lotSize)).Text(security.name, 8);
        out.U32(uint32_t(UsualMinuteVolume(security, query.now.day))).U8(security.decimals);
        out.F32(float(query.market.PreviousClose(security, query.now)));
        out.U16(BaseInfoVersion(query, security)).U16(CapitalVersion(query, security));
    }
    return out.Take();
}

QByteArray AnswerBaseInfo(Query& query)
{
    const std::vector<const Security*> securities = query.ReadEntries(kMostBaseRecords);
    ByteWriter out;
    out.U16(securities.size());
    for (const Security* security : securities) {
        const Accounts accounts = AccountsOf(*security, query.now.date);
        PutEntry(out, *security).F32(float(accounts.tradableShares));
        out.U16(security->region).U16(security->industry).I32(accounts.reportDate).I32(security->listingDate);
        PutFinancials(out, *security, accounts, query.market);
        out.F32(float(accounts.months));
    }
    return out.Take();
}

QByteArray AnswerCapitalChanges(Query& query)
{
    const std::vector<const Security*> securities = query.ReadEntries(kMostCapitalStocks);
    ByteWriter out;
    out.U16(securities.size());
    for (const Security* security : securities)
        PutCapitalChanges(out, query, *security);
    return out.Take();
}

} // namespace practice
