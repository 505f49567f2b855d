#include "terminal/info/share_reform_figures.h"

#include "platform/format.h"
#include "terminal/core/common/text.h"
#include "terminal/core/securities/stock_table.h"

namespace {

constexpr float kNone = 0.0001F;

enum ReformType { kGiftOfShares = 0, kBonusShares = 1, kContraction = 2, kExpansion = 3 };

bool HasWarrant(const reform_warrant& warrant)
{
    return warrant.perShare > kNone && warrant.exercisePrice > kNone;
}

bool AddsShares(int type)
{
    return type == kGiftOfShares || type == kBonusShares || type == kExpansion;
}

} // namespace

const QStringList& ShareReformStateNames()
{
    static const QStringList names{"全部",     "未列入计划", "尚无方案",   "已有方案",
                                   "投票通过", "投票未通过", "方案已实施", "其他"};
    return names;
}

QString ShareReformStateName(int state)
{
    return state >= 0 && state <= 6 ? ShareReformStateNames()[state + 1] : QString("其他");
}

int GetTradableSharesAfter(const share_reform_record& plan)
{
    const double before = plan.tradableShares;
    return int(AddsShares(plan.reformType) ? before * (1 + plan.ratio * 0.1) : before);
}

int GetNonTradableSharesAfter(const share_reform_record& plan)
{
    const double locked = plan.lockedShares;
    if (plan.reformType == kGiftOfShares)
        return int(locked - plan.tradableShares * double(plan.ratio) * 0.1);
    return int(plan.reformType == kContraction ? locked * plan.ratio : locked);
}

std::vector<info_list_column> ShareReformColumns()
{
    using enum info_list_column::Type;
    return {
        {"证券名称", Text},          {"送股", Number, 2},     {"派现", Number, 2},         {"权证", Text},
        {"扩缩", Number, 2},         {"折算获股", Number, 3}, {"F股送&股率% ", Number, 2}, {"股改日&收益%", Number, 2},
        {"当前日&收益%", Number, 2}, {" 性质 ", Text},        {" 实施日期 ", Date}};
}

std::vector<info_list_cell> ShareReformRow(const share_reform_record& plan)
{
    std::vector<info_list_cell> row(ShareReformColumns().size());
    const stock_code_record* record = g_stockTable->FindRecord(plan.code.Text(), plan.market);
    if (!record)
        return row;
    const int type = plan.reformType;
    const double ratio = plan.ratio, cash = plan.cash, base = plan.basePrice;
    const double t0 = plan.tradableShares, n0 = plan.lockedShares;
    const double t1 = GetTradableSharesAfter(plan), n1 = GetNonTradableSharesAfter(plan);

    row[0] = record->Name();
    row[1] = type == kGiftOfShares || type == kBonusShares ? ratio : 0.0;
    row[2] = cash;
    const bool call = HasWarrant(plan.call), put = HasWarrant(plan.put);
    row[3] = call && put ? QString("认购+认沽") : call ? QString("认购") : put ? QString("认沽") : QString();
    row[4] = type == kContraction || type == kExpansion ? ratio : 0.0;
    if (AddsShares(type) || type == kContraction)
        row[5] = AddsShares(type) ? ratio : 0.0;
    if (cash > kNone && base > kNone && t0 > kNone)
        row[5] = 10 * (t1 * base + 0.1 * cash * t0 - t0 * base) / (base * t0);
    row[6] = n0 == 0 ? 0.0 : 100 * std::abs(n0 - n1) / n0;

    const double v0 = t0 * base;
    row[7] = 0.0;
    if (t0 >= 1 && base >= kNone && plan.reformDayPrice >= kNone && v0 > kNone)
        row[7] = 100 * (t1 * plan.reformDayPrice + 0.1 * cash * t0 - v0) / v0;
    row[8] = 0.0;
    if (t0 >= 1 && base >= kNone && v0 > kNone) {
        const float last = g_stockTable->GetQuote(record).last;
        const double now = last < kNone ? record->prevClose : last;
        row[8] = 100 * (now * record->tradableShares + 0.1 * cash * t0 - v0) / v0;
    }
    row[9] = ShareReformStateName(plan.state);
    row[10] = int(plan.implementationDate);
    return row;
}

bool PassesShareReformFilter(const share_reform_record& plan, int filter)
{
    return filter <= 0 || plan.state + 1 == filter;
}

QString ShareReformDetails(const share_reform_record& plan, const QString& descriptions)
{
    QStringList lines;
    if (HasWarrant(plan.call))
        lines << Format("认购比例:%.3f 行权价格:%.3f 行权日期:%d", plan.call.perShare, plan.call.exercisePrice,
                        plan.call.exerciseDate);
    if (HasWarrant(plan.put))
        lines << Format("认沽比例:%.3f 行权价格:%.3f 行权日期:%d", plan.put.perShare, plan.put.exercisePrice,
                        plan.put.exerciseDate);
    QString text = lines.isEmpty() ? QString() : "权证信息:\n" + lines.join("\n") + "\n";
    const QString heading = Format("###%d%s\n", plan.market, plan.code);
    if (const qsizetype at = descriptions.indexOf(heading); at >= 0) {
        const qsizetype start = at + heading.size();
        const qsizetype end = descriptions.indexOf("###", start);
        text += TrimWhitespace(QStringView(descriptions).mid(start, end < 0 ? -1 : end - start));
    }
    return text;
}
