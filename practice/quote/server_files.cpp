#include "practice/quote/server_files.h"

#include "libs/codecs/blowfish.h"
#include "platform/bytes.h"
#include "platform/format.h"
#include "practice/market/company.h"
#include "practice/market/listings.h"
#include "practice/quote/file_formats.h"

#include <map>

namespace practice {

namespace {

// What a client uses unless its settings say otherwise.
constexpr QByteArrayView kGroupFileKey("wrm_lo_ka\0", 10);
constexpr QByteArrayView kShareReformKey("mhtz_36847521");

std::vector<const Security*> AShares(const Market& market)
{
    std::vector<const Security*> shares;
    for (const Security& security : market.Securities()) {
        if (security.kind == Kind::AShare)
            shares.push_back(&security);
    }
    return shares;
}

// About so many, evenly spread.
std::vector<const Security*> SomeAShares(const Market& market, size_t count)
{
    const std::vector<const Security*> all = AShares(market);
    std::vector<const Security*> some;
    for (size_t i = 0; i < all.size(); i += std::max<size_t>(all.size() / count, 1))
        some.push_back(all[i]);
    return some;
}

QByteArray ConceptSectors(const Market& market)
{
    constexpr qsizetype kMostMembers = 400, kMemberSize = 7;
    // Clients work out the members of these by themselves.
    const QStringList computed = {"中小企业", "三板证券", "次新股", "ST板块", "退市警示", "基金通"};
    const QStringList names = Themes() + computed;
    const std::vector<const Security*> shares = AShares(market);

    ByteWriter sectors;
    for (int theme = 0; theme < names.size(); ++theme) {
        ByteWriter members;
        for (const Security* share : shares) {
            if (theme < Themes().size() && HasTheme(*share, theme) && members.Size() < kMostMembers * kMemberSize)
                members.Text(share->code, kMemberSize);
        }
        sectors.TerminatedText(names[theme], 9).U16(members.Size() / kMemberSize).U16(0);
        sectors.Bytes(members.PadTo(kMostMembers * kMemberSize).Data());
    }
    return MakeKeyFile("Block", ByteWriter().U16(names.size()).Take(), "Val", sectors.Data());
}

const char* RoleOf(const Security& security)
{
    switch (security.kind) {
    case Kind::BShare: return "Ｂ股";
    case Kind::Warrant: return "权证";
    case Kind::ConvertibleBond: return "可转债";
    case Kind::HongKongShare: return "Ｈ股";
    default: return "Ａ股";
    }
}

QByteArray Relations(const Market& market)
{
    std::map<QString, std::vector<const Security*>> groups; // by the share's code
    for (const Security& security : market.Securities()) {
        if (security.underlying.isEmpty())
            continue;
        std::vector<const Security*>& group = groups[security.underlying];
        if (group.empty())
            group.push_back(
                &market.Get(security.underlying.startsWith('6') ? kShanghai : kShenzhen, security.underlying));
        group.push_back(&security);
    }
    ByteWriter sizes, entries;
    sizes.U16(groups.size());
    for (const auto& [code, group] : groups) {
        sizes.U16(group.size());
        for (const Security* member : group)
            entries.U16(member->market).TerminatedText(member->code, 9).TerminatedText(RoleOf(*member), 36);
    }
    return sizes.Bytes(entries.Data()).Take();
}

QByteArray FormerNames(const Market& market)
{
    ByteWriter out;
    for (const Security* share : AShares(market)) {
        if (const std::optional<FormerName> former = FormerNameOf(*share)) {
            out.U8(share->market).TerminatedText(share->code, 7).TerminatedText(former->name, 9);
            out.I32(former->until).TerminatedText(former->reason, 43);
        }
    }
    return out.Take();
}

QByteArray Ratings(const Market& market)
{
    constexpr const char* kGrades[] = {"买入", "增持", "增持", "中性", "减持"};
    constexpr const char* kInstitutions[] = {"模拟证券研究所", "模拟投资咨询", "模拟基金研究部"};
    std::vector<const Security*> rated = SomeAShares(market, 60);
    rated.push_back(&market.Get(kShanghai, "600000"));
    const int today = market.Now().day;
    ByteWriter out;
    for (const Security* share : rated) {
        Dice dice(share->seed, Dice::Story, 2);
        for (const char* institution : kInstitutions) {
            out.TerminatedText(share->code, 7)
                .TerminatedText(dice.OneOf(kGrades), 8)
                .I32(DateOfDay(today - 1 - dice.Below(60)));
            out.TerminatedText(institution, 21).TerminatedText("模拟分析员", 12);
        }
    }
    return out.Take();
}

QByteArray GroupList()
{
    return ToGbk(u"[GROUP]\r\nNum=3\r\nName01=业绩精选\r\nName02=练习指南\r\nName03=分红榜\r\n"
                 "[GROUP01]\r\nGroupAttribute=1\r\nNum=2\r\nName01=绩优股\r\nTitle01=净资产收益率居前的股票\r\n"
                 "Name02=大盘股\r\nTitle02=总股本居前的股票\r\n"
                 "[GROUP02]\r\nType=1\r\n"
                 "[GROUP03]\r\nBENCRYPTED=1\r\nNum=1\r\nName01=最近分红\r\nTitle01=最近一次分红送股\r\n");
}

QString BestBy(const Market& market, double (*measure)(const Accounts&))
{
    constexpr int kRows = 30;
    const int date = market.Now().date;
    std::multimap<double, const Security*, std::greater<>> ranked;
    for (const Security* share : SomeAShares(market, 300))
        ranked.emplace(measure(AccountsOf(*share, date)), share);

    QString section = "#$#\r\n$ZQDM&代码&S&7|$ZQJC&名称&S&9|$ZJCJ&现价&F&8|$ZAF&涨幅&F&8|HY&行业&S&10|"
                      "JZC&每股净资产&F&11|^$ZJCJ/JZC&市净率&F&9\r\n";
    for (const auto& [value, share] : ranked | std::views::take(kRows))
        section += Format("%s||||%s|%.2f|\r\n", share->code, IndustryOf(share->industry).name,
                          AccountsOf(*share, date).NetAssetsPerShare());
    return section;
}

QString LatestPayouts(const Market& market)
{
    const Moment now = market.Now();
    QString section =
        "#$#\r\n$ZQDM&代码&S&7|$ZQJC&名称&S&9|$ZJCJ&现价&F&8|RQ&除权除息日&D&11|PX&10股派现&F&9|SG&10股送股&D&9\r\n";
    for (const Security* share : SomeAShares(market, 200)) {
        if (const std::vector<Payout> payouts = market.Payouts(*share, now); !payouts.empty()) {
            const Payout& latest = payouts.back();
            section += Format("%s|||%d|%.2f|%d\r\n", share->code, now.DateOf(latest.day), latest.cashPerTen,
                              latest.bonusPerTen);
        }
    }
    return section;
}

std::vector<PackedFile> GroupFiles(const Market& market)
{
    const QString best =
        BestBy(market, [](const Accounts& accounts) { return accounts.netProfit / accounts.netAssets; }) +
        BestBy(market, [](const Accounts& accounts) { return accounts.totalShares; });
    const QString guide = "#$#\r\n直接键入代码或拼音首字母即可查看个股,F5 切换分时图与K线图.\r\n"
                          "按 F12 进入模拟交易.委托按模拟行情撮合,不涉及真实资金.\r\n";
    return {{"vora01.dat", ToGbk(best)},
            {"vora02.tat", ToGbk(guide)},
            {"vora03.dat", EncipherFile(ToGbk(LatestPayouts(market)), kGroupFileKey)}};
}

QByteArray GroupPackage(const Market& market)
{
    return MakeZip(GroupFiles(market));
}

QByteArray InformationPackage(const Market& market)
{
    std::vector<PackedFile> files = GroupFiles(market);
    files.insert(files.end(), {{"vora.cfg", GroupList()},
                               {"relation.dat", Relations(market)},
                               {"profile.dat", FormerNames(market)},
                               {"stockgrade.dat", Ratings(market)}});
    return MakeZip(files);
}

// Clients leave the block that holds the last byte as it is.
QByteArray EncipherReformFile(QByteArray bytes)
{
    CBlowfish(kShareReformKey).EncryptBuffer(std::span(bytes.data(), (bytes.size() - 1) / 8 * 8));
    return bytes;
}

QByteArray ShareReformPackage(const Market& market)
{
    constexpr int kImplemented = 5;
    constexpr int kStates[] = {0, 1, 2, 3, 4, 6, kImplemented, kImplemented, kImplemented, kImplemented};
    enum Scheme { GiftOfShares, BonusShares, Contraction, Expansion };
    constexpr Scheme kSchemes[] = {GiftOfShares, GiftOfShares, GiftOfShares, BonusShares, Contraction, Expansion};

    const Moment now = market.Now();
    ByteWriter table;
    QString text;
    for (const Security* share : SomeAShares(market, 60)) {
        Dice dice(share->seed, Dice::Story, 3);
        const Accounts accounts = AccountsOf(*share, now.date);
        const int state = dice.OneOf(kStates);
        const Scheme scheme = dice.OneOf(kSchemes);
        const double ratio = scheme == Contraction ? 0.65 : 2 + dice.Below(16) / 10.0;
        const double cash = dice.Below(4) == 0 ? 1.5 : 0;
        const double price = share->RoundToTick(share->usualPrice * dice.Between(0.9, 1.3));
        const int day = now.day - 30 - dice.Below(400);

        table.TerminatedText(share->code, 7)
            .U8(share->market)
            .U8(state)
            .I32(int(accounts.totalShares))
            .I32(int(accounts.tradableShares));
        table.Zeros(16).I32(state == kImplemented ? DateOfDay(day) : 0).F32(float(price));
        table.F32(state == kImplemented ? float(price * dice.Between(0.75, 0.95)) : 0)
            .U8(scheme)
            .F32(float(ratio))
            .F32(float(cash));
        for (const double strike : {1.1, 0.9}) { // the call, then the put
            if (dice.Below(6) == 0)
                table.F32(0.2F).F32(float(share->RoundToTick(price * strike))).I32(DateOfDay(day + 480));
            else
                table.Zeros(12);
        }
        text += Format("###%d%s\n%s股权分置改革方案(模拟):\r\n", share->market, share->code, share->name);
        text += scheme == Contraction ? Format("非流通股按1:%.2f缩股", ratio) : Format("流通股每10股获得%.1f股", ratio);
        text += Format(",每10股获得现金%.2f元.\r\n", cash);
    }
    return MakeZip({{"gqgg.dat", EncipherReformFile(table.Take())}, {"gqgg.tdt", EncipherReformFile(ToGbk(text))}});
}

QByteArray Adverts(int revision)
{
    return ToGbk(Format("[AdHead]\r\nAdNum=1\r\nGUID=%d\r\n[Ad1]\r\nAdName=模拟行情\r\n"
                        "AdContent=您正在使用模拟行情,所有价格均为虚构.\r\nAdLastTime=20991231\r\n",
                        revision));
}

const std::map<QString, QByteArray (*)(const Market&)> kMakers = {
    {"block.dat", ConceptSectors},
    {"zhb.zip", InformationPackage},
    {"vora.zip", GroupPackage},
    {"ggdata.zip", ShareReformPackage},
};

const std::map<QString, QString> kHarbour = {
    {"infoharbor.lst", "什么是涨跌停板|harbour01.txt\r\n什么是除权除息|harbour02.txt\r\n"},
    {"harbour01.txt", "股票和基金每日的涨跌幅限制为10%,ST股票为5%.新股上市首日不设涨跌幅限制.\r\n"},
    {"harbour02.txt", "公司送股或派现后,股价按比例下调.K线图上的缺口可用复权消除.\r\n"},
};

} // namespace

QByteArray ServerFiles::Get(const QString& name) const
{
    const QString key = name.toLower();
    if (m_files.contains(key))
        return m_files[key];
    if (const auto maker = kMakers.find(key); maker != kMakers.end())
        return m_files[key] = maker->second(m_market);
    if (const auto text = kHarbour.find(key); text != kHarbour.end())
        return ToGbk(text->second);
    return key == u"needad.dat" ? Adverts(m_settings.advertRevision) : QByteArray();
}

} // namespace practice
