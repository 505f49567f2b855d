#include "practice/market/company.h"

#include "practice/market/dice.h"

namespace practice {

namespace {

struct Report {
    int monthAndDay; // of publication
    int months;
};
constexpr Report kReports[] = {{328, 12}, {426, 3}, {826, 6}, {1028, 9}};

bool IsTroubled(const Security& security)
{
    return security.IsShare() && security.name.contains(u"ST");
}

} // namespace

Accounts AccountsOf(const Security& security, int date)
{
    const int year = date / 10000 * 10000;
    Accounts accounts{year - 10000 + kReports[3].monthAndDay, kReports[3].months};
    for (const Report& report : kReports) {
        if (year + report.monthAndDay <= date)
            accounts = {year + report.monthAndDay, report.months};
    }
    if (security.IsIndex())
        return accounts;

    Dice dice(security.seed, Dice::Accounts);
    const double turnover = security.kind == Kind::Warrant ? 0.4 : 0.016 * std::exp(0.5 * dice.Bell());
    accounts.tradableShares = std::round(security.usualVolume * security.lotSize / turnover / 1e4);
    accounts.totalShares = accounts.tradableShares;
    const double price = security.usualPrice;
    if (!security.IsShare() && security.kind != Kind::HongKongShare) {
        accounts.assets = accounts.netAssets =
            security.kind == Kind::ClosedFund ? accounts.totalShares * price * 1.1 : 0;
        return accounts;
    }

    accounts.totalShares = std::round(accounts.tradableShares * dice.Between(1, 2.2));
    const double value = accounts.totalShares * price;
    const double yearsProfit = value / (26 * std::exp(0.55 * dice.Bell()));
    accounts.netProfit = yearsProfit * accounts.months / 12 * (IsTroubled(security) ? -0.8 : 1);
    accounts.netAssets = value / dice.Between(1, 4.5);
    accounts.assets = accounts.netAssets * dice.Between(1.3, 3);
    accounts.revenue = std::abs(accounts.netProfit) / dice.Between(0.04, 0.22);
    return accounts;
}

std::optional<FormerName> FormerNameOf(const Security& security)
{
    if (IsTroubled(security))
        return FormerName{security.name.right(2) + "股份", DateOfDay(DayNumber(20230428)), "连续亏损,实行特别处理"};
    Dice dice(security.seed, Dice::Story);
    if (security.kind != Kind::AShare || security.listingDate > 20200101 ||
        (dice.Below(10) != 0 && security.code != u"600839"))
        return std::nullopt;
    return FormerName{'G' + security.name.right(2), DateOfDay(DayNumber(20220104) + dice.Below(400)),
                      "股权分置改革完成"};
}

const QStringList& Themes()
{
    static const QStringList themes = {"新能源",   "人工智能", "高端装备", "数字经济", "节能环保", "国企改革",
                                       "创新医药", "消费升级", "乡村振兴", "军工航天", "基金重仓", "高股息"};
    return themes;
}

bool HasTheme(const Security& security, int theme)
{
    return security.kind == Kind::AShare && Dice(security.seed, Dice::Story, 100 + theme).Below(30) == 0;
}

} // namespace practice
