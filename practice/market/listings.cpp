#include "practice/market/listings.h"

#include "practice/market/dice.h"

#include <QSet>

#include <algorithm>
#include <span>

namespace practice {

namespace {

constexpr Industry kIndustries[kIndustryCount] = {
    {"金融行业", "I", u"银行证券信托"},  {"首饰加工", "C9", u"珠宝黄金"},    {"钢铁行业", "C6", u"钢铁特钢"},
    {"家具行业", "C2", u"家居木业"},     {"石油行业", "B", u"石化油气"},     {"公路桥梁", "F", u"高速路桥"},
    {"汽车制造", "C7", u"汽车动力"},     {"交通运输", "F", u"航运港务物流"}, {"医疗器械", "C8", u"医疗健康"},
    {"酒店旅游", "K", u"旅游酒店"},      {"房地产业", "J", u"地产置业"},     {"商业百货", "H", u"百货商业"},
    {"物资外贸", "H", u"贸易物产"},      {"食品行业", "C0", u"食品乳业"},    {"纺织行业", "C1", u"纺织丝绸"},
    {"电力行业", "D", u"电力水电"},      {"农林牧渔", "A", u"农业牧业种业"}, {"传媒娱乐", "L", u"传媒影视"},
    {"化工行业", "C4", u"化工化学"},     {"煤炭行业", "B", u"煤业能源"},     {"建筑建材", "E", u"建设建材"},
    {"水泥行业", "C6", u"水泥"},         {"家电行业", "C7", u"家电厨电"},    {"电子信息", "G", u"科技软件通信"},
    {"综合行业", "M", u"集团控股"},      {"机械行业", "C7", u"机械重工"},    {"化纤行业", "C4", u"化纤"},
    {"农药化肥", "C4", u"农化肥业"},     {"电器行业", "C7", u"电器电缆"},    {"摩托车", "C7", u"摩托"},
    {"开发区", "J", u"高新园区"},        {"自行车", "C7", u"车业"},          {"船舶制造", "C7", u"船舶"},
    {"生物制药", "C8", u"制药生物药业"}, {"电子器件", "C5", u"电子光电"},    {"有色金属", "C6", u"铜业铝业矿业"},
    {"酿酒行业", "C0", u"酒业啤酒"},     {"造纸行业", "C3", u"纸业"},        {"环保行业", "K", u"环保环境"},
    {"陶瓷行业", "C6", u"陶瓷"},         {"服装鞋类", "C1", u"服饰鞋业"},    {"供水供气", "D", u"水务燃气"},
    {"发电设备", "C7", u"电气风能"},     {"制笔行业", "C9", u"文具"},        {"纺织机械", "C7", u"纺机"},
    {"印刷包装", "C3", u"包装印务"},     {"塑料制品", "C4", u"塑业新材"},    {"玻璃行业", "C6", u"玻璃"},
    {"飞机制造", "C7", u"航空航天"},     {"感光材料", "C4", u"胶片"},        {"仪器仪表", "C7", u"仪表测控"},
    {"其它行业", "C9", u"实业发展"},
};

constexpr const char* kRegions[kRegionCount] = {"黑龙江", "新疆", "吉林", "甘肃", "辽宁", "青海", "北京", "陕西",
                                                "天津",   "广西", "河北", "广东", "河南", "宁夏", "山东", "上海",
                                                "山西",   "深圳", "湖北", "福建", "湖南", "江西", "四川", "安徽",
                                                "重庆",   "江苏", "云南", "浙江", "贵州", "海南", "西藏", "内蒙古"};

// An invented name is one character of each of these, and an ending that tells the industry.
constexpr QStringView kFirstCharacters =
    u"华东南北海天金银宏恒兴泰安康鼎瑞嘉凯联盛远永新长光通正广德博明万锦星云龙江山丰润晨凌昊景启卓汇荣祥腾";
constexpr QStringView kSecondCharacters =
    u"达源利科信隆威辰洋峰阳宇航创美力成和升业元川岳林湖泽昌顺宁发茂虹舟桥原城捷越诺翔泉禾旭朗骏福维立普森";

struct KindTraits {
    Kind kind;
    int decimals;
    int lotSize;
    double limit;
    double volatility;
    double beta;
    double dailyAmount;
};

constexpr KindTraits kKindTraits[] = {
    {Kind::Index, 2, 100, 0, 0.002, 1, 2e10},
    {Kind::AShare, 2, 100, 0.1, 0.016, 1, 1.2e8},
    {Kind::BShare, 2, 100, 0.1, 0.012, 0.8, 6e6},
    {Kind::ThirdBoard, 2, 100, 0.05, 0.014, 0.3, 2e6},
    {Kind::ClosedFund, 3, 100, 0.1, 0.005, 0.8, 2e7},
    {Kind::ListedFund, 3, 100, 0.1, 0.002, 1, 2e8},
    {Kind::Warrant, 3, 1, 0, 0.03, 1.6, 9e7},
    {Kind::TreasuryBond, 2, 10, 0, 0.0009, -0.02, 3e7},
    {Kind::CorporateBond, 2, 10, 0, 0.0013, 0.02, 1e7},
    {Kind::ConvertibleBond, 2, 10, 0, 0.006, 0.4, 4e7},
    {Kind::Repo, 3, 10, 0, 0.02, 0, 2e9},
    {Kind::Other, 2, 100, 0.1, 0.018, 1, 6e7},
    {Kind::Future, 0, 10, 0.06, 0.01, 0.2, 8e9},
    {Kind::HongKongShare, 3, 1, 0, 0.014, 0.6, 6e8},
    {Kind::Currency, 4, 1, 0, 0.003, 0, 1e6},
};

struct Listing {
    int market;
    const char* code;
    const char* name;
    Kind kind;
    double price;
    const char* movesWith = nullptr; // a code of any market; for a derivative, its share
    int industry = 0;
    int region = 0;
};

constexpr const char* kComposite = "999999";
constexpr const char* kComponent = "399001";
constexpr const char* kSuspendedCode = "600003";

constexpr Listing kWellKnown[] = {
    {kShenzhen, "399001", "深证成指", Kind::Index, 9280, kComposite},
    {kShenzhen, "399002", "成份Ａ指", Kind::Index, 11650, kComposite},
    {kShenzhen, "399003", "成份Ｂ指", Kind::Index, 7340},
    {kShenzhen, "399004", "深证100R", Kind::Index, 5460, kComposite},
    {kShenzhen, "399006", "创业板指", Kind::Index, 1790},
    {kShenzhen, "399101", "中小板综", Kind::Index, 9350},
    {kShenzhen, "399106", "深证综指", Kind::Index, 1690, kComposite},
    {kShenzhen, "399107", "深证Ａ指", Kind::Index, 1770, kComposite},
    {kShenzhen, "399108", "深证Ｂ指", Kind::Index, 1130, "399003"},
    {kShenzhen, "399300", "沪深300", Kind::Index, 3540, kComposite},
    {kShenzhen, "000001", "平安银行", Kind::AShare, 11.2, nullptr, 1, 18},
    {kShenzhen, "000002", "万科Ａ", Kind::AShare, 8.1, nullptr, 11, 18},
    {kShenzhen, "000004", "ST星海", Kind::AShare, 4.6, nullptr, 25, 18},
    {kShenzhen, "000858", "五粮液", Kind::AShare, 140, nullptr, 37, 23},
    {kShenzhen, "002001", "新和成", Kind::AShare, 19.5, nullptr, 34, 28},
    {kShenzhen, "200002", "万科Ｂ", Kind::BShare, 6.4, "000002", 11, 18},
    {kShenzhen, "400001", "海岳５", Kind::ThirdBoard, 2.3, nullptr, 25, 30},
    {kShenzhen, "184688", "基金开元", Kind::ClosedFund, 0.96},
    {kShenzhen, "159901", "深100ETF", Kind::ListedFund, 2.42, kComposite},
    {kShenzhen, "159902", "中小板", Kind::ListedFund, 2.86, "399101"},
    {kShenzhen, "160105", "南方积配", Kind::ListedFund, 1.08},
    {kShenzhen, "030001", "平安JTC1", Kind::Warrant, 1.85, "000001"},
    {kShenzhen, "038002", "万科HRP1", Kind::Warrant, 0.92, "000002"},
    {kShenzhen, "100213", "国债0213", Kind::TreasuryBond, 99.6},
    {kShenzhen, "111015", "三峡债", Kind::CorporateBond, 102.4},
    {kShenzhen, "125002", "万科转债", Kind::ConvertibleBond, 118, "000002"},
    {kShenzhen, "131810", "R-001", Kind::Repo, 1.85},
    {kShenzhen, "131801", "R-007", Kind::Repo, 2.05},
    {kShenzhen, "300001", "启辰电气", Kind::Other, 21, nullptr, 43, 15},

    {kShanghai, "999999", "上证指数", Kind::Index, 3040},
    {kShanghai, "999998", "Ａ股指数", Kind::Index, 3185, kComposite},
    {kShanghai, "999997", "Ｂ股指数", Kind::Index, 236},
    {kShanghai, "000001", "上证指数", Kind::Index, 3040, kComposite},
    {kShanghai, "000002", "Ａ股指数", Kind::Index, 3185, kComposite},
    {kShanghai, "000003", "Ｂ股指数", Kind::Index, 236, "999997"},
    {kShanghai, "000010", "上证180", Kind::Index, 7750, kComposite},
    {kShanghai, "000011", "基金指数", Kind::Index, 5980, kComposite},
    {kShanghai, "000015", "红利指数", Kind::Index, 3210},
    {kShanghai, "000016", "上证50", Kind::Index, 2440, kComposite},
    {kShanghai, "000017", "新综指", Kind::Index, 2570, kComposite},
    {kShanghai, "000300", "沪深300", Kind::Index, 3540, kComposite},
    {kShanghai, "600000", "浦发银行", Kind::AShare, 10, nullptr, 1, 16},
    {kShanghai, "600001", "*ST北岭", Kind::AShare, 3.2, nullptr, 3, 11},
    {kShanghai, "600002", "N瑞虹", Kind::AShare, 26, nullptr, 35, 26},
    {kShanghai, "600003", "远舟高速", Kind::AShare, 5.4, nullptr, 6, 3},
    {kShanghai, "600019", "宝钢股份", Kind::AShare, 6.9, nullptr, 3, 16},
    {kShanghai, "600028", "中国石化", Kind::AShare, 6.3, nullptr, 5, 7},
    {kShanghai, "600036", "招商银行", Kind::AShare, 33.5, nullptr, 1, 18},
    {kShanghai, "600519", "贵州茅台", Kind::AShare, 1560, nullptr, 37, 29},
    {kShanghai, "600663", "陆家嘴", Kind::AShare, 9.2, nullptr, 31, 16},
    {kShanghai, "600839", "四川长虹", Kind::AShare, 5.1, nullptr, 23, 23},
    {kShanghai, "601398", "工商银行", Kind::AShare, 5.4, nullptr, 1, 7},
    {kShanghai, "900901", "云泽Ｂ股", Kind::BShare, 0.52, nullptr, 24, 16},
    {kShanghai, "900932", "陆家Ｂ股", Kind::BShare, 0.68, "600663", 31, 16},
    {kShanghai, "500001", "基金金泰", Kind::ClosedFund, 1.02},
    {kShanghai, "510050", "50ETF", Kind::ListedFund, 2.47, kComposite},
    {kShanghai, "510051", "50净值", Kind::ListedFund, 2.47, kComposite},
    {kShanghai, "510180", "180ETF", Kind::ListedFund, 3.28, kComposite},
    {kShanghai, "510181", "180净值", Kind::ListedFund, 3.28, kComposite},
    {kShanghai, "510880", "红利ETF", Kind::ListedFund, 3.15, "000015"},
    {kShanghai, "510881", "红利净值", Kind::ListedFund, 3.15, "000015"},
    {kShanghai, "519001", "汇泽优选", Kind::ListedFund, 1.36},
    {kShanghai, "580000", "宝钢JTB1", Kind::Warrant, 1.26, "600019"},
    {kShanghai, "580001", "浦发CWB1", Kind::Warrant, 1.64, "600000"},
    {kShanghai, "580997", "招行CMP1", Kind::Warrant, 0.78, "600036"},
    {kShanghai, "010107", "21国债⑺", Kind::TreasuryBond, 101.3},
    {kShanghai, "120102", "01三峡债", Kind::CorporateBond, 103.1},
    {kShanghai, "110036", "招行转债", Kind::ConvertibleBond, 124, "600036"},
    {kShanghai, "201001", "R007", Kind::Repo, 2.1},
    {kShanghai, "204001", "GC001", Kind::Repo, 1.9},
    {kShanghai, "730001", "瑞虹申购", Kind::Other, 18},

    {kForeignExchange, "EURUSD", "欧元美元", Kind::Currency, 1.078},
    {kForeignExchange, "GBPUSD", "英镑美元", Kind::Currency, 1.276},
    {kForeignExchange, "USDCNY", "美元人民币", Kind::Currency, 7.245},
    {kWorldIndexes, "HSI", "恒生指数", Kind::Index, 18100},
    {kWorldIndexes, "HSCEI", "国企指数", Kind::Index, 6420, "HSI"},
    {kCommodityFutures, "ALL0", "沪铝连续", Kind::Future, 20800},
    {kCommodityFutures, "AUL0", "黄金连续", Kind::Future, 548},
    {kCommodityFutures, "CUL0", "沪铜连续", Kind::Future, 79800},
    {kCommodityFutures, "RBL0", "螺纹连续", Kind::Future, 3620},
    {kCommodityFutures, "RUL0", "橡胶连续", Kind::Future, 15200},
    {kHongKong, "0005", "汇丰控股", Kind::HongKongShare, 67.5},
    {kHongKong, "0386", "中国石油化工股份", Kind::HongKongShare, 4.9, "600028", 5},
    {kHongKong, "0941", "中国移动", Kind::HongKongShare, 73.6},
    {kHongKong, "1398", "工商银行", Kind::HongKongShare, 4.4, "601398", 1},
    {kHongKong, "3968", "招商银行", Kind::HongKongShare, 34.8, "600036", 1},
    {kIndexFutures, "IFL0", "沪深当月", Kind::Future, 3532, kComposite},
    {kIndexFutures, "IFL1", "沪深下月", Kind::Future, 3508, kComposite},
};

// A run of invented securities. The last run of each exchange takes what is left.
struct Series {
    int market;
    Kind kind;
    int firstCode;
    int perThousand;
};

constexpr Series kSeries[] = {
    {kShenzhen, Kind::BShare, 200011, 20},          {kShenzhen, Kind::ThirdBoard, 400002, 10},
    {kShenzhen, Kind::ClosedFund, 184689, 15},      {kShenzhen, Kind::ListedFund, 160106, 15},
    {kShenzhen, Kind::TreasuryBond, 100301, 15},    {kShenzhen, Kind::CorporateBond, 111016, 15},
    {kShenzhen, Kind::AShare, 2002, 160},           {kShenzhen, Kind::AShare, 5, 1000},
    {kShanghai, Kind::BShare, 900902, 15},          {kShanghai, Kind::ClosedFund, 500002, 20},
    {kShanghai, Kind::TreasuryBond, 10108, 20},     {kShanghai, Kind::CorporateBond, 120103, 20},
    {kShanghai, Kind::ConvertibleBond, 110001, 10}, {kShanghai, Kind::AShare, 600004, 1000},
};

uint64_t SeedOf(uint64_t marketSeed, const QString& code)
{
    int64_t number = 0;
    for (const QChar character : code)
        number = number * 128 + character.unicode();
    return Dice(marketSeed, Dice::Identity, number).Bits();
}

Hours HoursOf(int market)
{
    switch (market) {
    case kForeignExchange: return {360, 1320, 1320, 1320};
    case kWorldIndexes:
    case kHongKong: return {570, 720, 780, 960};
    case kCommodityFutures: return {540, 690, 780, 900};
    case kIndexFutures: return {555, 690, 780, 915};
    default: return {};
    }
}

// Gives a security with its market, code, name and kind all that follows from them.
void SetTraits(Security& security, double price, double liquidity)
{
    const KindTraits& traits = kKindTraits[int(security.kind)];
    Q_ASSERT(traits.kind == security.kind);
    const bool inDollars = security.kind == Kind::BShare && security.market == kShanghai;
    security.decimals = inDollars ? 3 : traits.decimals;
    security.tick = std::pow(10.0, -security.decimals);
    security.lotSize = traits.lotSize;
    security.limit = traits.limit;
    security.volatility = traits.volatility;
    security.beta = traits.beta;
    security.hours = HoursOf(security.market);

    if (security.market == kIndexFutures) {
        security.decimals = 1;
        security.tick = 0.2;
        security.lotSize = 300;
        security.volatility = 0.002;
        security.beta = 1;
    } else if (security.kind == Kind::Future) {
        security.tick = price > 50000 ? 10 : price > 10000 ? 5 : 1;
    } else if (security.kind == Kind::HongKongShare) {
        security.tick = price > 20 ? 0.05 : 0.01;
    } else if (security.IsShare() && security.name.contains(u"ST")) {
        security.limit = 0.05;
    } else if (security.IsShare() && security.name.startsWith('N')) {
        security.limit = 0;
    }

    // The price of an index or a repo is not what a lot costs; that is about a thousand yuan.
    const bool priced = !security.IsIndex() && security.kind != Kind::Repo;
    security.usualPrice = price;
    security.lotValue = priced ? security.lotSize : 1000 / price;
    security.usualVolume = traits.dailyAmount * liquidity / (price * security.lotValue);
}

Turnover TurnoverOfIndex(const Security& index)
{
    if (!index.IsIndex() || index.market > kShanghai)
        return Turnover::Own;
    if (index.name.contains(u'Ｂ'))
        return Turnover::BShares;
    if (index.name.contains(u'Ａ'))
        return Turnover::AShares;
    const bool main = index.name == u"上证指数" || index.code == kComponent || index.name == u"深证综指";
    return main ? Turnover::AllShares : Turnover::Own;
}

// The main indexes carry the turnover of their exchange.
double LiquidityOfIndex(const Security& index)
{
    switch (TurnoverOfIndex(index)) {
    case Turnover::BShares: return 0.01;
    case Turnover::AShares: return 2.9;
    case Turnover::AllShares: return 3;
    case Turnover::Own: return 1;
    }
    return 1;
}

Security WellKnown(const Listing& listing, uint64_t seed, int today)
{
    Security security{.market = listing.market, .code = listing.code, .name = listing.name, .kind = listing.kind};
    const bool derived =
        listing.movesWith && !security.IsIndex() && security.kind != Kind::ListedFund && security.kind != Kind::Future;
    security.underlying = derived ? listing.movesWith : "";
    security.industry = listing.industry;
    security.region = listing.region;
    // A put must not rise with its share.
    const bool put = security.kind == Kind::Warrant && security.name.chopped(1).endsWith('P');
    security.seed = SeedOf(seed, listing.movesWith && !put ? listing.movesWith : listing.code);
    security.suspended = security.code == kSuspendedCode;
    SetTraits(security, listing.price, security.IsIndex() ? LiquidityOfIndex(security) : 3);
    security.turnover = TurnoverOfIndex(security);

    const bool blueChip = security.kind == Kind::AShare && security.limit == 0.1 && !security.suspended;
    const bool debut = security.IsShare() && security.limit == 0;
    security.paysOut = blueChip;
    security.volatility *= blueChip ? 0.6 : 1;
    security.beta *= put                                                                               ? -1
                     : security.IsIndex() && security.market == kShenzhen && security.code != "399300" ? 1.2
                                                                                                       : 1;
    security.listingDate = debut ? today : 19991110;
    return security;
}

class Inventor {
public:
    Inventor(uint64_t seed, int today) : m_seed(seed), m_today(DayNumber(today)), m_firstDay(DayNumber(19930101)) {}

    Security Invent(int market, Kind kind, const QString& code)
    {
        Security security{.market = market, .code = code, .kind = kind, .seed = SeedOf(m_seed, code + 'i')};
        Dice dice(security.seed, Dice::Identity);
        if (security.IsShare()) {
            // Industries with more endings have more companies.
            do
                security.industry = 1 + dice.Below(kIndustryCount);
            while (dice.Below(6) >= QStringView(IndustryOf(security.industry).nameEndings).size());
            security.region = 1 + dice.Below(kRegionCount);
            security.paysOut = dice.Below(4) == 0;
        }
        const bool newcomer = kind == Kind::AShare && dice.Below(30) == 0;
        security.listingDate = DateOfDay(newcomer ? m_today - 10 - dice.Below(230) : m_firstDay + dice.Below(6300));
        const double price = PriceFor(security, dice);
        const double liquidity = std::exp(0.8 * dice.Bell());
        const double temper = dice.Between(0.7, 1.35);
        const double beta = dice.Between(0.7, 1.3);
        do
            security.name = NameFor(security, dice);
        while (!Claim(security.name));

        SetTraits(security, price, liquidity);
        security.volatility *= temper;
        security.beta *= beta;
        return security;
    }

    bool Claim(const QString& name)
    {
        const qsizetype before = m_names.size();
        m_names.insert(name);
        return m_names.size() > before;
    }

private:
    static double PriceFor(const Security& security, Dice& dice)
    {
        switch (security.kind) {
        case Kind::AShare: return 2.5 + 9.5 * std::exp(0.75 * dice.Bell());
        case Kind::BShare: return security.market == kShanghai ? dice.Between(0.4, 1.6) : dice.Between(3, 12);
        case Kind::ThirdBoard: return dice.Between(2, 5);
        case Kind::ClosedFund:
        case Kind::ListedFund: return dice.Between(0.7, 2.2);
        case Kind::ConvertibleBond: return dice.Between(104, 140);
        default: return dice.Between(97, 106);
        }
    }

    static QString NameFor(const Security& security, Dice& dice)
    {
        QString stem = dice.OneOf(kFirstCharacters);
        stem += dice.OneOf(kSecondCharacters);
        switch (security.kind) {
        case Kind::BShare: return stem + "Ｂ股";
        case Kind::ThirdBoard: return stem + "５";
        case Kind::ClosedFund: return "基金" + stem;
        case Kind::ListedFund: return stem + "成长";
        case Kind::TreasuryBond: return "国债" + security.code.right(4).replace(0, 1, QChar('1' + security.market));
        case Kind::CorporateBond: return QString::number(15 + dice.Below(9)) + stem + "债";
        case Kind::ConvertibleBond: return stem + "转债";
        default: break;
        }
        if (const int trouble = dice.Below(100); trouble < 3)
            return (trouble == 0 ? "*ST" : "ST") + stem;
        const QStringView endings = IndustryOf(security.industry).nameEndings;
        return dice.Below(8) == 0 ? stem + "股份"
                                  : stem.append(endings.sliced(2 * dice.Below(int(endings.size() / 2)), 2));
    }

    uint64_t m_seed;
    int m_today;
    int m_firstDay;
    QSet<QString> m_names;
};

void FillExchange(std::vector<Security>& securities, int market, int count, Inventor& inventor)
{
    QSet<QString> codes;
    for (const Security& security : securities) {
        if (security.market == market)
            codes.insert(security.code);
    }
    for (const Series& series : kSeries) {
        if (series.market != market)
            continue;
        const qsizetype goal = std::min<qsizetype>(count, codes.size() + count * series.perThousand / 1000);
        for (int number = series.firstCode; codes.size() < goal; ++number) {
            const QString code = QString::number(number).rightJustified(6, '0');
            // Shenzhen keeps 002 for the small companies' board and 003 for new issues.
            const bool reserved =
                number / 1000 != series.firstCode / 1000 && (number / 1000 == 2 || number / 1000 == 3);
            if (reserved || codes.contains(code))
                continue;
            codes.insert(code);
            securities.push_back(inventor.Invent(market, series.kind, code));
        }
    }
}

} // namespace

const Industry& IndustryOf(int number)
{
    return kIndustries[std::clamp(number, 1, kIndustryCount) - 1];
}

const char* RegionName(int number)
{
    return kRegions[std::clamp(number, 1, kRegionCount) - 1];
}

std::vector<Security> ListSecurities(int countPerExchange, uint64_t seed, int today)
{
    std::vector<Security> unordered;
    unordered.reserve(2 * countPerExchange + std::size(kWellKnown));
    Inventor inventor(seed, today);
    for (const Listing& listing : kWellKnown) {
        unordered.push_back(WellKnown(listing, seed, today));
        inventor.Claim(unordered.back().name);
    }
    for (const int market : {kShenzhen, kShanghai})
        FillExchange(unordered, market, countPerExchange, inventor);

    // Indexes and the additional markets keep the order of the table.
    std::vector<std::pair<int64_t, size_t>> order;
    for (const Security& security : unordered) {
        const int number = security.IsIndex() || security.market > kShanghai ? 0 : security.code.toInt();
        order.emplace_back((security.market * 100LL + int(security.kind)) * 1000000 + number, order.size());
    }
    std::sort(order.data(), order.data() + order.size());

    std::vector<Security> securities;
    securities.reserve(order.size());
    for (const auto& [key, position] : order) {
        unordered[position].id = int(securities.size());
        securities.push_back(std::move(unordered[position]));
    }
    return securities;
}

} // namespace practice
