#include "practice/quote/texts.h"

#include "platform/format.h"
#include "practice/market/bars.h"
#include "practice/market/company.h"
#include "practice/market/listings.h"

namespace practice {

namespace {

constexpr int kArticlesPerCategory = 24;
constexpr const char* kDisclaimer = "本文由模拟行情主站生成,内容均为虚构,不构成任何投资建议.\r\n";

QString DateText(int date)
{
    return Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

QString Rule()
{
    return QString(38, u'─') + "\r\n";
}

QString BarTable(const Market& market, const Security& security, Period period, int count)
{
    QString table =
        Format("%-12s%10s%10s%10s%10s%10s%14s\r\n", "日期", "开盘", "最高", "最低", "收盘", "涨幅%", "成交额(万元)") +
        Rule();
    const std::vector<DatedBar> bars = BarsOf(market, security, period, 1, period == Period::Day ? 1 : 0, count);
    for (auto dated = bars.rbegin(); dated != bars.rend(); ++dated) {
        const Bar& bar = dated->bar;
        table += Format("%-12s%10.2f%10.2f%10.2f%10.2f%10.2f%14.0f\r\n", DateText(dated->date), bar.open, bar.high,
                        bar.low, bar.close, (bar.close / dated->previousClose - 1) * 100, bar.amount / 1e4);
    }
    return table;
}

QString Overview(const Security& security, const Accounts& accounts)
{
    QStringList themes;
    for (int theme = 0; theme < Themes().size(); ++theme) {
        if (HasTheme(security, theme))
            themes << Themes()[theme];
    }
    return Format("证券简称: %s\r\n证券代码: %s\r\n上市地点: %s\r\n上市日期: %s\r\n所属地区: %s\r\n所属行业: %s\r\n",
                  security.name, security.code, security.market == kShanghai ? "上海" : "深圳",
                  DateText(security.listingDate), RegionName(security.region), IndustryOf(security.industry).name) +
           Format("所属概念: %s\r\n总 股 本: %.0f万股\r\n流通股本: %.0f万股\r\n",
                  themes.isEmpty() ? "无" : themes.join(u'、'), accounts.totalShares, accounts.tradableShares);
}

QString Financials(const Accounts& accounts)
{
    const std::pair<const char*, double> rows[] = {
        {"每股收益(元)", accounts.EarningsPerShare()},
        {"每股净资产(元)", accounts.NetAssetsPerShare()},
        {"净资产收益率(%)", accounts.netProfit / accounts.netAssets * 100},
        {"主营收入(万元)", accounts.revenue},
        {"净利润(万元)", accounts.netProfit},
        {"总资产(万元)", accounts.assets},
        {"净资产(万元)", accounts.netAssets},
        {"资产负债率(%)", (1 - accounts.netAssets / accounts.assets) * 100},
    };
    QString text =
        Format("报告期: 1-%d月    公布日期: %s\r\n", accounts.months, DateText(accounts.reportDate)) + Rule();
    for (const auto& [caption, value] : rows)
        text += Format("%-20s%18.2f\r\n", caption, value);
    return text;
}

QString Holders(const Security& security, const Accounts& accounts)
{
    const QString holders[] = {security.name.right(4) + "控股有限公司",
                               QString(RegionName(security.region)) + "模拟产业投资公司",
                               "模拟成长证券投资基金",
                               "模拟人寿保险公司",
                               "模拟价值精选基金",
                               "员工持股计划"};
    QString text = Format("%-32s%16s%12s\r\n", "股东名称", "持股数(万股)", "比例(%)") + Rule();
    Dice dice(security.seed, Dice::Story, 1);
    double part = dice.Between(0.25, 0.45);
    for (const QString& holder : holders) {
        text += Format("%-32s%16.2f%12.2f\r\n", holder, accounts.totalShares * part, part * 100);
        part *= dice.Between(0.25, 0.55);
    }
    return text;
}

QString PayoutTable(const Market& market, const Security& security, const Moment& now)
{
    QString rows;
    for (const Payout& payout : market.Payouts(security, now))
        rows.prepend(
            Format("%-14s%16d%18.2f\r\n", DateText(now.DateOf(payout.day)), payout.bonusPerTen, payout.cashPerTen));
    return rows.isEmpty() ? "近五年未分配.\r\n"
                          : Format("%-14s%16s%18s\r\n", "除权除息日", "每10股送股", "每10股派现(元)") + Rule() + rows;
}

// The A shares that the day's news is about.
std::vector<const Security*> InTheNews(const Market& market, int category, const Moment& now)
{
    Dice dice(market.Options().seed, Dice::Story, now.day * 10 + category);
    std::vector<const Security*> shares;
    while (shares.size() < kArticlesPerCategory) {
        const Security& security = market.Securities()[dice.Below(2 * market.Options().securities)];
        if (security.kind == Kind::AShare && !security.suspended && security.listingDate < now.date &&
            std::ranges::count(shares, &security) == 0)
            shares.push_back(&security);
    }
    return shares;
}

// About the day before, so that a text does not change between the parts in which it is fetched.
Article Flash(const Market& market, const Security& share, const Moment& now)
{
    const std::optional<TradingDay> day = market.Day(share, now.day - 1, now);
    const double change = day ? day->Change() * 100 : 0;
    const Bar bar = day ? day->Total() : Bar{};
    const QString title =
        Format("%s(%s)上一交易日%s%.2f%%", share.name, share.code, change < 0 ? "下跌" : "上涨", std::abs(change));
    return {title,
            title +
                Format("\r\n\r\n    %s个股%s上一交易日收于%.2f元,最高%.2f元,最低%.2f元,成交%.0f万元.\r\n\r\n",
                       IndustryOf(share.industry).name, share.name, bar.close, bar.high, bar.low, bar.amount / 1e4) +
                BarTable(market, share, Period::Day, 30)};
}

Article Announcement(const Security& share, const Moment& now)
{
    const Accounts accounts = AccountsOf(share, now.date);
    const QString title =
        Format("%s(%s):1-%d月每股收益%.2f元", share.name, share.code, accounts.months, accounts.EarningsPerShare());
    return {title, title + "\r\n\r\n" + Financials(accounts)};
}

Article PracticeNotes()
{
    return {"练习须知", "练习须知\r\n\r\n"
                        "1. 这里的行情由程序模拟,与真实市场无关,证券名称如有雷同亦不代表该证券.\r\n"
                        "2. 模拟市场的交易时间为 9:30-11:30 和 13:00-15:00,每5秒成交一笔.\r\n"
                        "3. 模拟交易中心按同一行情撮合,不涉及任何真实资金.\r\n"};
}

} // namespace

std::vector<Article> NewsOf(const Market& market, int category)
{
    if (category < 0 || category >= std::ssize(kNewsCategories))
        return {};
    if (kNewsCategories[category].singleText)
        return {PracticeNotes()};
    const Moment now = market.Now();
    std::vector<Article> articles;
    for (const Security* share : InTheNews(market, category, now)) {
        articles.push_back(category == 0 ? Flash(market, *share, now) : Announcement(*share, now));
        articles.back().text += QString("\r\n") + kDisclaimer;
    }
    return articles;
}

std::vector<Article> CompanyTextOf(const Market& market, const Security& security, int kind)
{
    if (!security.IsShare())
        return {};
    const Moment now = market.Now();
    const Accounts accounts = AccountsOf(security, now.date);
    std::vector<Article> sections;
    if (kind == 0) {
        sections = {{"公司概况", Overview(security, accounts)},
                    {"财务分析", Financials(accounts)},
                    {"股东研究", Holders(security, accounts)},
                    {"分红扩股", PayoutTable(market, security, now)},
                    {"近期行情", BarTable(market, security, Period::Day, 30)}};
    } else if (kind == 1) {
        sections = {{"周线回顾", BarTable(market, security, Period::Week, 26)},
                    {"月线回顾", BarTable(market, security, Period::Month, 24)}};
    }
    for (Article& section : sections)
        section.text = Format("☆%s☆ %s %s\r\n\r\n%s\r\n%s\r\n", section.title, security.code, security.name,
                              section.text, kDisclaimer);
    return sections;
}

} // namespace practice
