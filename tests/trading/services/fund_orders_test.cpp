#include "trading/services/fund_orders.h"

#include <gtest/gtest.h>

namespace {

using P = PageId;

const fund_mode& Mode(PageId page)
{
    return *FindFundMode(page);
}

fund_ticket Ticket(PageId page)
{
    return {.mode = &Mode(page),
            .fund = {"880001", {}, "81"},
            .name = "模拟成长基金",
            .size = "1200.5",
            .targetCode = "880002",
            .method = 1,
            .methodName = "现金分红",
            .date = QDate(2027, 1, 5)};
}

TEST(FundModes, EachPageHasOneRow)
{
    EXPECT_EQ(kFundModes.size(), 10u);
    for (const fund_mode& mode : kFundModes)
        EXPECT_EQ(FindFundMode(mode.page), &mode);
    EXPECT_EQ(FindFundMode(P::Buy), nullptr);
}

TEST(FundConfirmation, EachModeConfirmsWhatItSends)
{
    const auto with = [](PageId page, auto change) {
        fund_ticket ticket = Ticket(page);
        change(ticket);
        return ticket;
    };
    const auto plain = [](fund_ticket&) {};
    const struct {
        fund_ticket ticket;
        const char* text;
    } cases[] = {
        {with(P::FundSubscription, [](fund_ticket& t) { t.recommender = "张三"; }),
         "操作类别: 基金认购\r\n基金代码: 880001\r\n基金名称: 模拟成长基金\r\n认购金额: 1200.50\r\n推 荐 人: 张三\r\n\r\n"},
        {with(P::FundPurchase,
              [](fund_ticket& t) {
                  t.dividendChoice = true;
                  t.warning = "申购金额大于可用资金,交易可能不会成功!";
              }),
         "操作类别: 基金申购\r\n基金代码: 880001\r\n基金名称: 模拟成长基金\r\n申购金额: 1200.50\r\n分红方式: "
         "现金分红\r\n\r\n申购金额大于可用资金,交易可能不会成功!"},
        {with(P::FundRedemption, [](fund_ticket& t) { t.largeRedemptionText = "赎回顺延"; }),
         "操作类别: 基金赎回\r\n基金代码: 880001\r\n基金名称: 模拟成长基金\r\n赎回份数: 1200.50\r\n赎回方式: "
         "赎回顺延\r\n\r\n"},
        {with(P::FundDividendMethod, plain),
         "操作类别: 基金分红设置\r\n基金代码: 880001\r\n基金名称: 模拟成长基金\r\n分红方式: 现金分红"},
        {with(P::FundConversion, plain),
         "操作类别: 基金转换\r\n转换基金: 880001\r\n目标基金: 880002\r\n转换份额: 1200.5\r\n"},
        {with(P::BookedFundSubscription, plain),
         "操作类别: 预约认购\r\n基金代码: 880001\r\n基金名称: 模拟成长基金\r\n认购金额: 1200.50\r\n预约日期: "
         "2027年01月05日.\r\n\r\n"},
        {with(P::BookedFundPurchase, plain),
         "操作类别: 预约申购\r\n基金代码: 880001\r\n基金名称: 模拟成长基金\r\n申购金额: 1200.50\r\n预约日期: "
         "2027年01月05日.\r\n\r\n"},
        {with(P::BookedFundRedemption, [](fund_ticket& t) { t.largeRedemptionText = "赎回取消"; }),
         "操作类别: 预约赎回\r\n基金代码: 880001\r\n基金名称: 模拟成长基金\r\n赎回份数: 1200.50\r\n预约日期: "
         "2027年01月05日\r\n赎回方式: 赎回取消\r\n\r\n"},
        {with(P::JoinWealth, plain),
         "操作类别: 理财参与\r\n产品代码: 880001\r\n产品名称: 模拟成长基金\r\n参与金额: 1200.50\r\n\r\n"},
        {with(P::LeaveWealth, plain),
         "操作类别: 退出理财\r\n产品代码: 880001\r\n产品名称: 模拟成长基金\r\n退出份数: 1200.50\r\n\r\n"},
    };
    for (const auto& [ticket, text] : cases)
        EXPECT_EQ(FundConfirmationText(ticket), text) << ticket.mode->title;
}

TEST(FundOrder, TheRequestCarriesTheConfirmedSizeAndDate)
{
    const fund_order booked = MakeFundOrder(Ticket(P::BookedFundRedemption));
    EXPECT_EQ(booked.operation, FundOperation::BookedRedemption);
    EXPECT_EQ(booked.shares, "1200.5");
    EXPECT_EQ(booked.amount, "");
    EXPECT_EQ(booked.date, 20270105);
    const fund_order purchase = MakeFundOrder(Ticket(P::FundPurchase));
    EXPECT_EQ(purchase.amount, "1200.5");
    EXPECT_EQ(purchase.date, 0);
    EXPECT_EQ(purchase.fund.company, "81");
}

TEST(FundChecks, InputsAreRefusedInOrderAndExcessOnlyWarned)
{
    const QDateTime now(QDate(2027, 1, 4), QTime(10, 0));
    const fund_form_input good{.code = "880001",
                               .targetCode = "880002",
                               .size = "100",
                               .available = "500",
                               .date = QDateTime(QDate(2027, 1, 5), QTime()),
                               .now = now};
    const auto with = [&](auto change) {
        fund_form_input input = good;
        change(input);
        return input;
    };
    const struct {
        PageId page;
        fund_form_input input;
        QString text;
        bool missing;
    } refusals[] = {
        {P::FundPurchase, with([](auto& i) { i.code.clear(); }), "请输入基金代码!", true},
        {P::FundConversion, with([](auto& i) { i.code = "88000"; }), "请输入完整的转出基金代码!", true},
        {P::FundPurchase, with([](auto& i) { i.codeFits = false; }), "输入的基金代码无效!", false},
        {P::FundPurchase, with([](auto& i) { i.size.clear(); }), "请输入申购金额", true},
        {P::BookedFundSubscription, with([](auto& i) { i.size = "0"; }), "输入的预约认购金额无效", false},
        {P::FundPurchase, with([](auto& i) { i.sizeFits = false; }), "输入的申购金额无效", false},
        {P::LeaveWealth, with([](auto& i) { i.size.clear(); }), "请输入退出份数!", true},
        {P::FundRedemption, with([](auto& i) { i.size = "-3"; }), "输入的赎回份数无效!", false},
        {P::FundRedemption, with([](auto& i) { i.size = "20000000000"; }), "输入的赎回份数无效!", false},
        {P::BookedFundRedemption, with([&](auto& i) { i.date = QDateTime(now.date(), QTime()); }),
         "请输入有效的预赎日期!", false},
        {P::FundDividendMethod, with([](auto& i) { i.methodChosen = false; }), "请选择投资方式!", true},
        {P::FundConversion, with([](auto& i) { i.targetCode.clear(); }), "请输入转入基金代码!", true},
        {P::FundConversion, with([](auto& i) { i.targetCode = "8800"; }), "输入的转入基金代码无效!", false},
        {P::FundConversion, with([](auto& i) { i.targetCode = "880001"; }), "转入代码和转出代码相同，请重新输入!",
         true},
        {P::FundConversion, with([](auto& i) { i.size.clear(); }), "请输入转换份额!", true},
    };
    for (const auto& [page, input, text, missing] : refusals) {
        const fund_check check = CheckFundInput(Mode(page), input);
        ASSERT_TRUE(check.refusal) << text.toStdString();
        EXPECT_EQ(check.refusal->text, text);
        EXPECT_EQ(check.refusal->missing, missing) << text.toStdString();
    }

    EXPECT_EQ(CheckFundInput(Mode(P::FundPurchase), good).warning, "");
    EXPECT_EQ(CheckFundInput(Mode(P::JoinWealth), with([](auto& i) { i.available.clear(); })).warning,
              "参与金额大于可用资金,交易可能不会成功!");
    EXPECT_EQ(CheckFundInput(Mode(P::BookedFundRedemption), with([](auto& i) { i.size = "500.01"; })).warning,
              "预约赎回份数大于已有份数,交易可能不会成功!");
    // Bookings of purchases take any date.
    EXPECT_FALSE(CheckFundInput(Mode(P::BookedFundPurchase), with([&](auto& i) { i.date = now.addDays(-3); })).refusal);
}

TEST(FundOptions, EditionOneTakesARecommenderAndNoDividendMethod)
{
    const fund_page_options editionOne{.edition1 = true, .dividendOnOrder = true, .largeRedemption = true};
    const fund_page_options other{.dividendOnOrder = true, .largeRedemption = true};
    EXPECT_TRUE(TakesRecommender(Mode(P::JoinWealth), editionOne));
    EXPECT_FALSE(TakesRecommender(Mode(P::BookedFundPurchase), editionOne));
    EXPECT_FALSE(TakesRecommender(Mode(P::FundPurchase), other));
    EXPECT_FALSE(ChoosesDividend(Mode(P::FundPurchase), editionOne));
    EXPECT_TRUE(ChoosesDividend(Mode(P::FundSubscription), other));
    EXPECT_FALSE(ChoosesDividend(Mode(P::BookedFundPurchase), other));
    EXPECT_TRUE(ChoosesLargeRedemption(Mode(P::LeaveWealth), editionOne));
    EXPECT_FALSE(ChoosesLargeRedemption(Mode(P::FundConversion), editionOne));
    EXPECT_TRUE(ChoosesLargeRedemption(Mode(P::FundConversion), other));
    EXPECT_FALSE(ChoosesLargeRedemption(Mode(P::FundRedemption), {}));
}

TEST(FundDividendMethods, TheConfiguredCountDecides)
{
    EXPECT_EQ(DividendMethodNames(0, "甲,乙"), QStringList({"红利转投", "现金分红"}));
    EXPECT_EQ(DividendMethodNames(3, "甲,乙"), QStringList({"甲", "乙", ""}));
    EXPECT_EQ(DividendMethodNames(20, "").size(), 16);
    EXPECT_EQ(DividendMethodNames(1, "一二三四五六七八九十十一"), QStringList({"一二三四五六七八九十"}));
}

TEST(FundLists, EditionOneShowsEachPageItsOwnProducts)
{
    const fund_list_filter editionOne{
        .edition1 = true, .wealthCompanies = "000088,000099", .excludedCompanies = "000088"};
    const auto line = [](const char* company, int wealth, const char* status) {
        return WtLine()
            .SetItemValue(FieldId::FundCompany, company)
            .SetItemValue(FieldId::FundTradable, wealth)
            .SetItemValue(FieldId::FundStatus, status);
    };
    EXPECT_TRUE(ShowsFundLine(Mode(P::LeaveWealth), line("000099", 1, "0"), editionOne));
    EXPECT_TRUE(ShowsFundLine(Mode(P::LeaveWealth), line("", 1, "0"), editionOne));
    EXPECT_FALSE(ShowsFundLine(Mode(P::LeaveWealth), line("81", 1, "0"), editionOne));
    EXPECT_FALSE(ShowsFundLine(Mode(P::FundRedemption), line("000088", 0, "0"), editionOne));
    EXPECT_TRUE(ShowsFundLine(Mode(P::FundRedemption), line("000088", 0, "0"), {}));
    EXPECT_FALSE(ShowsFundLine(Mode(P::JoinWealth), line("81", 0, "0"), editionOne));
    EXPECT_FALSE(ShowsFundLine(Mode(P::FundPurchase), line("81", 1, "0"), editionOne));
    EXPECT_TRUE(ShowsFundLine(Mode(P::FundSubscription), line("81", 0, "1"), editionOne));
    EXPECT_FALSE(ShowsFundLine(Mode(P::BookedFundSubscription), line("81", 0, "0"), {}));
    for (const char* closed : {"1", "4", "5", "a"})
        EXPECT_FALSE(ShowsFundLine(Mode(P::BookedFundPurchase), line("81", 0, closed), {})) << closed;
}

TEST(FundLists, HeldSharesAddUpTheRowsOfTheCode)
{
    CWtCommon page;
    page.SetTotalReturn(3);
    for (const auto& [code, shares] : {std::pair{"880001", "100.5"}, {"880002", "7"}, {"880001", "20"}})
        page.AddLine(WtLine().SetItemValue(FieldId::FundCode, code).SetItemValue(FieldId::AvailableFundShares, shares));
    CStoredAnswers holdings(StructId::FundShares);
    holdings.Append(page);
    EXPECT_DOUBLE_EQ(HeldFundShares(Mode(P::FundRedemption), holdings, "880001"), 120.5);
    // A product is named by its product code.
    EXPECT_DOUBLE_EQ(HeldFundShares(Mode(P::LeaveWealth), holdings, "880001"), 0);
}

} // namespace
