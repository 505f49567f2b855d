#include "trading/services/fund_orders.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"

#include <algorithm>

namespace {

using enum FundInput;
using Op = FundOperation;
using S = StructId;
using P = PageId;

constexpr fund_mode kModes[] = {
    {P::FundSubscription, "基金认购", "基金认购", Amount, Op::Subscribe, S::FundList, "认购金额", "认购金额",
     "认购金额:"},
    {P::FundPurchase, "基金申购", "基金申购", Amount, Op::Purchase, S::FundList, "申购金额", "申购金额", "申购金额:"},
    {P::FundRedemption, "基金赎回", "基金赎回", Shares, Op::Redeem, S::FundShares, "赎回份数", "赎回份数", "申赎份额:"},
    // These two send requests of their own; the fund's information is asked as for a redemption of what is held.
    {P::FundDividendMethod, "基金分红设置", "基金分红设置", DividendMethod, Op::Redeem, S::FundShares, "", "", ""},
    {P::FundConversion, "基金转换", "基金转换", Conversion, Op::Redeem, S::FundShares, "转换份额", "转换份额",
     "转换份额:"},
    {P::BookedFundSubscription, "预约认购", "预约认购", Amount, Op::BookedSubscription, S::FundList, "预约认购金额",
     "认购金额", "认购金额:", true},
    {P::BookedFundPurchase, "预约申购", "预约申购", Amount, Op::BookedPurchase, S::FundList, "预约申购金额", "申购金额",
     "申购金额:", true},
    {P::BookedFundRedemption, "预约赎回", "预约赎回", Shares, Op::BookedRedemption, S::FundShares, "预约赎回份数",
     "赎回份数", "申赎份额:", true},
    {P::JoinWealth, "参与理财", "理财参与", Amount, Op::Purchase, S::WealthList, "参与金额", "参与金额",
     "参与金额:", false, true},
    {P::LeaveWealth, "退出理财", "退出理财", Shares, Op::Redeem, S::WealthShares, "退出份数", "退出份数",
     "退出份额:", false, true},
};

constexpr int kMaxDividendMethods = 16;
constexpr double kMaxShares = 1e10;
constexpr int kMaxDividendMethodWidth = 20;

bool IsOneOf(PageId page, std::initializer_list<PageId> pages)
{
    return std::ranges::find(pages, page) != pages.end();
}

QString DateText(const QDate& date)
{
    return Format("%04d年%02d月%02d日", date.year(), date.month(), date.day());
}

bool Lists(const QString& companies, const QString& company)
{
    return companies.split(',').contains(company);
}

} // namespace

const std::span<const fund_mode> kFundModes = kModes;

const char* fund_mode::ListTitle() const
{
    switch (list) {
    case S::WealthList: return "理财代码查询";
    case S::WealthShares: return "理财份额查询";
    case S::FundShares: return "开放式基金份额查询";
    default: return "基金代码查询";
    }
}

const fund_mode* FindFundMode(PageId page)
{
    const auto* mode = std::ranges::find(kModes, page, &fund_mode::page);
    return mode == std::end(kModes) ? nullptr : mode;
}

fund_page_options CurrentFundPageOptions()
{
    return {.edition1 = g_edition == Edition::Yotr,
            .dividendOnOrder = g_serverOptions.dividendMethodOnOrder,
            .largeRedemption = g_serverOptions.redemptionMethod,
            .conversionList = g_serverOptions.fundAccountCode,
            .showsCurrentMethod = g_serverOptions.functions.fundDividendInfo};
}

bool TakesRecommender(const fund_mode& mode, const fund_page_options& options)
{
    return options.edition1 && IsOneOf(mode.page, {P::JoinWealth, P::FundSubscription, P::FundPurchase});
}

bool ChoosesDividend(const fund_mode& mode, const fund_page_options& options)
{
    // Edition 1 shows no method with an order, and so sends none after it.
    return !options.edition1 && options.dividendOnOrder && IsOneOf(mode.page, {P::FundSubscription, P::FundPurchase});
}

bool ChoosesLargeRedemption(const fund_mode& mode, const fund_page_options& options)
{
    return options.largeRedemption && (mode.input == Shares || (mode.input == Conversion && !options.edition1));
}

QStringList LargeRedemptionChoices(bool edition1)
{
    return edition1 ? QStringList{"未赎回部分自动撤销", "未赎回部分自动延迟"} : QStringList{"赎回取消", "赎回顺延"};
}

QStringList DividendMethodNames(int count, const QString& names)
{
    if (count <= 0)
        return {"红利转投", "现金分红"};
    QStringList methods;
    const QStringList given = names.isEmpty() ? QStringList() : names.split(',');
    for (int n = 0; n < std::min(count, kMaxDividendMethods); ++n)
        methods << LeftGbk(given.value(n), kMaxDividendMethodWidth);
    return methods;
}

fund_check CheckFundInput(const fund_mode& mode, const fund_form_input& input)
{
    using In = fund_refusal::Input;
    const auto missing = [](In in, const QString& text) { return fund_check{fund_refusal{in, text, true}}; };
    const auto invalid = [](In in, const QString& text) { return fund_check{fund_refusal{in, text, false}}; };
    const bool converts = mode.input == Conversion;
    const char* side = converts ? "转出" : "";
    if (input.code.isEmpty())
        return missing(In::Code, Format("请输入%s基金代码!", side));
    if (input.code.size() < 6)
        return missing(In::Code, Format("请输入完整的%s基金代码!", side));
    if (input.code.size() != 6 || !input.codeFits)
        return invalid(In::Code, Format("输入的%s基金代码无效!", side));

    const double size = input.sizeFits ? ParseDouble(input.size) : 0;
    const double available = ParseDouble(input.available);
    QString warning;
    switch (mode.input) {
    case Shares:
        if (input.size.isEmpty())
            return missing(In::Size, Format("请输入%s!", mode.sizeName));
        if (size <= 0 || size > kMaxShares)
            return invalid(In::Size, Format("输入的%s无效!", mode.sizeName));
        if (mode.booked && input.date <= input.now)
            return invalid(In::Date, "请输入有效的预赎日期!");
        if (available < size)
            warning = Format("%s大于已有份数,", mode.sizeName);
        break;
    case DividendMethod:
        if (!input.methodChosen)
            return missing(In::Method, "请选择投资方式!");
        break;
    case Conversion:
        if (input.targetCode.isEmpty())
            return missing(In::Target, "请输入转入基金代码!");
        if (input.targetCode.size() != 6)
            return invalid(In::Target, "输入的转入基金代码无效!");
        if (input.targetCode == input.code)
            return missing(In::Target, "转入代码和转出代码相同，请重新输入!");
        if (input.size.isEmpty())
            return missing(In::Size, "请输入转换份额!");
        if (size <= 0 || size > kMaxShares)
            return invalid(In::Size, "输入的转换份额无效!");
        break;
    case Amount:
        if (input.size.isEmpty())
            return missing(In::Size, Format("请输入%s", mode.sizeName));
        if (size <= 0)
            return invalid(In::Size, Format("输入的%s无效", mode.sizeName));
        if (available < size)
            warning = Format("%s大于可用资金,", mode.sizeName);
        break;
    }
    return {.warning = warning.isEmpty() ? warning : warning + "交易可能不会成功!"};
}

QString FundConfirmationText(const fund_ticket& ticket)
{
    const fund_mode& mode = *ticket.mode;
    const QString redemption =
        ticket.largeRedemptionText.isEmpty() ? QString() : "\r\n赎回方式: " + ticket.largeRedemptionText;
    QString text = Format("操作类别: %s\r\n", mode.operationName);
    if (mode.input == Conversion)
        return text + Format("转换基金: %s\r\n目标基金: %s\r\n转换份额: %s%s\r\n", ticket.fund.code, ticket.targetCode,
                             ticket.size, redemption);
    const char* subject = mode.wealth ? "产品" : "基金";
    text += Format("%s代码: %s\r\n%s名称: %s\r\n", subject, ticket.fund.code, subject, ticket.name);
    if (mode.input == DividendMethod)
        return text + Format("分红方式: %s", ticket.methodName);

    text += Format("%s: %.2f", mode.sizeLabel, ParseDouble(ticket.size));
    if (mode.input == Shares) {
        if (mode.booked)
            text += "\r\n预约日期: " + DateText(ticket.date);
        return text + redemption + "\r\n\r\n" + ticket.warning;
    }
    text += "\r\n";
    if (ticket.recommender)
        text += "推 荐 人: " + *ticket.recommender + "\r\n";
    else if (ticket.dividendChoice)
        text += "分红方式: " + ticket.methodName + "\r\n";
    if (mode.booked)
        text += "预约日期: " + DateText(ticket.date) + ".\r\n";
    return text + "\r\n" + ticket.warning;
}

fund_order MakeFundOrder(const fund_ticket& ticket)
{
    const bool amount = ticket.mode->input == Amount;
    return {.operation = ticket.mode->operation,
            .fund = ticket.fund,
            .amount = amount ? ticket.size : QString(),
            .shares = amount ? QString() : ticket.size,
            .date = ticket.mode->booked ? DateNumber(ticket.date) : 0,
            .largeRedemption = ticket.largeRedemption,
            .recommender = ticket.recommender.value_or(QString())};
}

bool SendFundTicket(const fund_ticket& ticket, uint16_t tag)
{
    switch (ticket.mode->input) {
    case DividendMethod: return SetFundDividendMethod(ticket.fund, ticket.method, tag);
    case Conversion: return SendFund2104(ticket.fund, ticket.targetCode, ticket.size, ticket.largeRedemption, tag);
    case Amount:
    case Shares: break;
    }
    return SendFundOrder(MakeFundOrder(ticket), tag);
}

QString FundCodeOfLine(const fund_mode& mode, const WtLine& line)
{
    return line.GetItemValueFromID(mode.wealth ? FieldId::ProductCode : FieldId::FundCode);
}

double HeldFundShares(const fund_mode& mode, const CStoredAnswers& holdings, const QString& code)
{
    double shares = 0;
    for (const CStoredAnswers::Row& row : holdings.Rows())
        if (FundCodeOfLine(mode, row.line) == code)
            shares += row.line.Double(FieldId::AvailableFundShares);
    return shares;
}

bool ShowsFundLine(const fund_mode& mode, const WtLine& line, const fund_list_filter& filter)
{
    if (mode.ListsHoldings()) {
        if (!filter.edition1)
            return true;
        const QString company = line.GetItemValueFromID(FieldId::FundCompany);
        if (mode.page == P::LeaveWealth)
            return company.isEmpty() || Lists(filter.wealthCompanies, company);
        return !Lists(filter.excludedCompanies, company);
    }
    if (filter.edition1 && (line.Int(FieldId::FundTradable) != 0) != mode.wealth)
        return false;
    const QString status = line.GetItemValueFromID(FieldId::FundStatus);
    if (IsOneOf(mode.page, {P::FundSubscription, P::BookedFundSubscription}))
        return status == "1";
    return !QStringList{"1", "4", "5", "a"}.contains(status);
}
