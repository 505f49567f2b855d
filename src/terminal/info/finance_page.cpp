#include "terminal/info/finance_page.h"

#include "platform/format.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/info/adverts.h"

namespace {

constexpr int kMostCapitalChanges = 200;
constexpr int kMostFormerNames = 100;
constexpr float kNoValue = 0.0001F;

const QString kTableRule = QString(43, u'─') + "\r\n";

QString Rule()
{
    return QString(30, u' ') + QString(14, u'─') + "\r\n";
}

QString Heading(const stock_code_record& record, const char* title)
{
    return Format("%40s(%s)", record.Name(), record.Code()) + title + "\r\n";
}

// A share count or an amount: a left item, or with `end` a right one.
QString Item(const char* caption, double value, const char* unit, const char* end = "")
{
    return Format("%18s: %13.2f", caption, value) + unit + end;
}

double Quotient(double dividend, double divisor)
{
    return divisor <= 1 ? 0 : dividend / divisor;
}

const char* ReportSuffix(int months)
{
    switch (months) {
    case 3: return "㈠";
    case 6: return "㈡";
    case 9: return "㈢";
    case 12: return "㈣";
    default: return "";
    }
}

const char* ReportKind(int months)
{
    switch (months) {
    case 3: return "第一季度季报";
    case 6: return "第二季度季报";
    case 9: return "第三季度季报";
    case 12: return "第四季度季报";
    default: return nullptr;
    }
}

QString BaseData(const stock_code_record& record, SecurityKind kind)
{
    const finance_figures& f = record.base.finance;
    const bool warrant = IsWarrant(kind);
    const auto unlessWarrant = [warrant](float value) { return warrant ? 0.0 : double(value); };
    const double tradable = record.tradableShares;
    double second = unlessWarrant(f.bg);
    if (IsBShare(kind)) {
        second = 0;
        if (std::abs(f.bg - record.tradableShares) >= kNoValue)
            second = f.bg;
        else if (const auto share = FindLinkedAShare(record.Code(), record.market))
            if (const stock_code_record* a = g_stockTable->FindRecord(share->code, share->market))
                second = a->tradableShares;
    }
    const int region = record.base.region;
    const int industry = record.base.industry;

    QString page = Rule();
    page += Item("总股本", f.zgb, "万股") + Item(IsBShare(kind) ? "流通B股" : "流通A股", tradable, "万股", "\r\n");
    page += Item(IsBShare(kind) ? "流通A股" : "流通B股", second, "万股") +
            Item("H股", unlessWarrant(f.hg), "万股", "\r\n\r\n");
    page += Item("总资产", f.zzc, "万元") + Item("流动资产", unlessWarrant(f.ldzc), "万元", "\r\n");
    page += Item("固定资产", unlessWarrant(f.gdzc), "万元") + Item("无形资产", unlessWarrant(f.wxzc), "万元", "\r\n");
    page += Item("长期投资", unlessWarrant(f.cqtz), "万元") + Item("流动负债", f.ldfz, "万元", "\r\n");
    page += Item("长期负债", f.cqfz, "万元") + "\r\n";
    page += Item("资本公积金", f.zbgjj, "万元") + Item("净资产", f.jzc, "万元", "\r\n");
    page += Item("主营收入", f.zysy, "万元") + Item("主营利润", f.zyly, "万元", "\r\n");
    page += Item("应收帐款", f.qtly, "万元") + Item("营业利润", f.yyly, "万元", "\r\n");
    page += Item("投资收益", f.tzsy, "万元") + Item("经营现金流量", f.btsy, "万元", "\r\n");
    page += Item("总现金流量", f.yywsz, "万元") + Item("存货", f.snsytz, "万元", "\r\n");
    page += Item("利润总额", f.lyze, "万元") + Item("税后利润", f.shly, "万元", "\r\n");
    page += Item("净利润", f.jly, "万元") + Item("未分配利润", f.wfply, "万元", "\r\n");
    page +=
        Format("%18s: %17s", "所属地区", RegionText(region)) +
        Format("%18s: %17s\r\n", "所属行业", industry >= 1 && industry <= 51 ? IndustryText(industry) : "其它行业") +
        "\r\n";
    return page;
}

QString Ratios(const stock_code_record& record, SecurityKind kind)
{
    const finance_figures& f = record.base.finance;
    const int months = int(record.base.reportMonths);
    const char* suffix = ReportSuffix(months);
    const double nav = f.zgb > 1 && std::abs(f.jzc) > kNoValue ? f.jzc / f.zgb : f.tzmgjz;
    QString page;
    if (IsWarrant(kind))
        page += Format("%18s: %15.3f元\r\n", "行权价", nav);
    else
        page += Format("%18s: %15.3f元", "每股净资产", nav) + Format("%18s: %15.3f元\r\n", "季报调整净资", f.tzmgjz);
    page += Format("%18s: %15.3f元", "每股未分配", Quotient(f.wfply, f.zgb)) +
            Format("%16s%s: %15.3f元\r\n", "每股收益", suffix, std::abs(f.jly) > kNoValue ? Quotient(f.jly, f.zgb) : 0);
    page += Format("%18s: %15.3f元", "每股公积金", Quotient(f.zbgjj, f.zgb)) +
            Format("%18s: %16.2f%%\r\n", "股东权益比", Quotient(f.jzc * 100, f.zzc));
    page += Format("%18s: %15.3f元", "每股经营现金流", Quotient(f.btsy, f.zgb)) +
            Format("%18s: %16.2f%%\r\n", "主营业务利润率", Quotient(f.zyly * 100, f.zysy));
    page += Format("%18s: %17.3f", "速动比率", Quotient(f.ldzc - f.snsytz, f.ldfz)) +
            Format("%18s: %16.2f%%\r\n", "资产负债率", Quotient((f.cqfz + f.ldfz) * 100, f.zzc));
    page += Format("%16s%s: %16.2f%%", "净资产收益率", suffix, Quotient(f.jly, f.jzc) * 100);
    const char* report = ReportKind(months);
    page += report ? Format("%18s: %17s\r\n", "报告类别", report) : QString("\r\n");
    return page;
}

// A value that is printed only when there is one; otherwise blanks of its width.
QString Optional(const char* format, const char* blank, float value)
{
    return value > kNoValue ? Format(format, value) : Format(blank, "");
}

QString CapitalChangeLine(const capital_change_record& change)
{
    static const char* const kNames[] = {"除权除息",   "送配股上市",   "非流通股上市", "国家股配售", "股本变化",
                                         "增发新股",   "股份回购",     "增发新股上市", "转配股上市", "可转债上市",
                                         "流通股扩股", "非流通股缩股", "送认购权证",   "送认沽权证"};
    const int type = int(change.type);
    const QString name = type >= 1 && type <= 14 ? kNames[type - 1] : "";
    const QString start = Format("%6d ", change.date) + Format("%-11s ", name);
    switch (type) {
    case 1:
        return start + Optional("%4.2f ", "%4s ", change.c) + Optional("%4.2f ", "%4s ", change.a) +
               Optional("%4.2f ", "%4s ", change.d) + Optional("%6.2f ", "%6s ", change.b) +
               Format("%10s %10s %10s %10s", "", "", "", "") + "\r\n";
    case 2:
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
        return Format("%6d %-11s %4s %4s %4s %6s %10.1f %10.1f %10.1f %10.1f ", change.date, name, "", "", "", "",
                      change.a, change.c, change.b, change.d) +
               "\r\n";
    case 6:
        return Format("%6d %-11s %4s %4s %4s ", change.date, name, "", "", "") + Optional("%6.2f ", "%6s ", change.b) +
               Format("%10s %7.1f %10s %10s", "", change.c, "", "") + "\r\n";
    case 11:
    case 12: return start + Optional("比例:%4.2f ", "%4s ", change.c) + "\r\n";
    case 13:
    case 14:
        return start + Optional("份数:%4.2f ", "%4s ", change.c) + Optional("行权价:%4.2f ", "%4s ", change.a) + "\r\n";
    default:
        return Format("%6d %-11s ", change.date, "未知股本变动") +
               Format("%4s %4s %4s %6s %11s %11s %11s %11s ", "", "", "", "", "", "", "", "") + "\r\n";
    }
}

QString CapitalChanges(const stock_code_record& record)
{
    std::vector<capital_change_record> changes = g_stockInfo.GetCapitalChanges(&record);
    if (changes.size() > kMostCapitalChanges)
        changes.resize(kMostCapitalChanges);
    QString page = "\r\n" + Heading(record, "权息资料") + Rule();
    page += Format("%6s ", " 权息日") + Format("%-10s ", " 类别") + Format("%6s ", "送股") + Format("%3s ", "红利") +
            Format("%2s ", "配股") + Format("%6s ", "配股价") + Format("%10s ", "前流通盘") +
            Format("%10s ", "后流通盘") + Format("%10s ", "前总股本") + Format("%10s ", "后总股本") + "\r\n";
    page += kTableRule;
    for (auto change = changes.rbegin(); change != changes.rend(); ++change)
        page += CapitalChangeLine(*change);
    return page;
}

QString FormerNames(const stock_code_record& record)
{
    std::vector<former_name_record> names = g_stockInfo.GetFormerNames(&record);
    if (names.size() > kMostFormerNames)
        names.resize(kMostFormerNames);
    if (names.empty())
        return {};
    QString page = "\r\n" + Heading(record, "更名信息") + Rule();
    page += " 更新日\t\t原名\t\t更新名\t\t更名原因\r\n" + kTableRule;
    for (size_t i = names.size(); i-- > 0;) {
        const QString newName = i + 1 < names.size() ? names[i + 1].name.Text() : record.Name();
        page += Format("%08d\t\t%-8s\t%-8s\t%-s", names[i].date, names[i].name, newName, names[i].reason) + "\r\n";
    }
    return page;
}

QString Closing()
{
    QString page = "\r\n本财务资料根据上市公司披露数据汇总,如有错漏请以证监会指定媒体为准.\r\n";
    if (!g_f10AdvertText1.isEmpty()) {
        page += kTableRule + g_f10AdvertText1;
        if (!g_f10AdvertText2.isEmpty())
            page += "\r\n" + g_f10AdvertText2;
    }
    return page;
}

} // namespace

QString RegionText(int region)
{
    return region >= 1 && region <= RegionNames().size() ? RegionNames()[region - 1] : QString();
}

QString IndustryText(int industry)
{
    return industry >= 1 && industry <= IndustryNames().size() ? IndustryNames()[industry - 1] : QString();
}

std::optional<QString> BuildFinancePage(const QString& code, int market)
{
    const stock_code_record* record = g_stockTable->FindRecord(code, market);
    if (!record)
        return std::nullopt;
    if (IsIndexRecord(record))
        return "指数没有财务数据.";
    if (record->base.updateDate <= 0)
        return "该股票无财务数据.按TAB键或点击右键切换其它类型的个股资料";

    const SecurityKind kind = GetSecurityKind(record);
    const int date = record->base.updateDate;
    QString page = Format("更新时间:%d年%d月%d日\t", date / 10000, date / 100 % 100, date % 100);
    page += kind == SecurityKind::SzBShare   ? "注意：以下数据的货币单位（元）为港币\r\n\r\n"
            : kind == SecurityKind::ShBShare ? "注意：以下数据的货币单位（元）为美元\r\n\r\n"
                                             : "注意：以下数据的货币单位（元）为人民币\r\n\r\n";
    page += Heading(*record, "基本资料");
    page += BaseData(*record, kind) + Ratios(*record, kind) + CapitalChanges(*record) + FormerNames(*record);
    return page + Closing();
}
