#include "trading/orders/batch_order.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

namespace {

using Caps = std::vector<std::optional<int>>;

TEST(BatchAllocation, GivesEachRowWholeLotsAndTheLastOnlyWhatIsLeft)
{
    struct Case {
        int total;
        Caps caps;
        std::vector<int> shares;
    };
    const Case cases[] = {
        {1000, Caps(3), {400, 300, 300}},
        {390, Caps(2), {200, 190}}, // never 200 and 280
        {150, Caps(3), {100, 50, 0}},
        {250, Caps(2), {150, 100}},
        {50, Caps(2), {50, 0}},
        {1234, Caps(1), {1234}},
        // A sale takes no more from a row than it holds; the rows after it do not make up for it.
        {1000, {300, std::nullopt, 200}, {300, 300, 200}},
    };
    for (const auto& [total, caps, shares] : cases)
        EXPECT_THAT(AllocateByLots(total, 100, caps), ElementsAreArray(shares)) << total;
    EXPECT_THAT(AllocateByLots(3000, 1000, Caps(2)), ElementsAre(2000, 1000));
}

TEST(BatchAllocation, SpreadsTheWholeTotalWhenNothingIsCapped)
{
    for (int total = 1; total < 2000; total += 37)
        for (size_t rows = 1; rows < 7; ++rows) {
            const std::vector<int> shares = AllocateByLots(total, 100, Caps(rows));
            EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), total) << total << " over " << rows;
        }
}

std::vector<holder_entry> Holders()
{
    using enum AccountType;
    return {{"甲", "A1", ShanghaiA}, {"乙", "01", ShenzhenA}, {"丙", "A2", ShanghaiA},
            {"丁", "A3", ShanghaiA}, {"", "", ShanghaiA},     {"戊", "A4", ShanghaiA}};
}

QStringList CodesOf(const std::vector<batch_item>& items)
{
    QStringList codes;
    for (const batch_item& item : items)
        codes << item.holder.code + ':' + QString::number(item.quantity);
    return codes;
}

TEST(BatchShareholders, RunsOverThoseOfTheMarketUntilTheListEnds)
{
    using enum AccountType;
    EXPECT_THAT(CodesOf(EvenBatch(Holders(), ShanghaiA, 2, 5, 100)), ElementsAre("A2:100", "A3:100"));
    EXPECT_THAT(CodesOf(EvenBatch(Holders(), ShenzhenA, 1, 5, 100)), ElementsAre("01:100"));
    EXPECT_THAT(CodesOf(ChosenBatch(Holders(), {{3, 300}, {0, 400}, {5, 100}, {2, 0}})),
                ElementsAre("A3:300", "A1:400"));
    // Lending places at most so much through each shareholder; the rest is not sent.
    const order_security shanghaiRepo{.holderType = ShanghaiA, .unit = OrderUnit::Sheets};
    EXPECT_THAT(CodesOf(TotalLendingBatch(Holders(), shanghaiRepo, 250'000)),
                ElementsAre("A1:100000", "A2:100000", "A3:50000"));
    const order_security shenzhenRepoInLots{.holderType = ShenzhenA, .unit = OrderUnit::Lots};
    EXPECT_THAT(CodesOf(TotalLendingBatch(Holders(), shenzhenRepoInLots, 25'000)), ElementsAre("01:10000"));
}

TEST(BatchConfirmation, NamesWhatIsReallyPlaced)
{
    batch_terms terms{.side = OrderSide::Sell, .mode = BatchMode::Total, .lending = true};
    terms.order.security = {.code = "204001", .market = kShanghai, .decimals = 3, .unit = OrderUnit::Sheets};
    terms.order.name = "GC001";
    terms.order.price = 2.5;
    terms.order.quantity = 250'000;
    terms.placed = 100'000;
    EXPECT_EQ(BatchConfirmationText(terms), "操作类别: 总量方式卖出\r\n股票代码: 204001  GC001\r\n委托价格: 2.500\r\n"
                                            "卖出总量: 250000张\r\n\r\n\r\n\r\n"
                                            "预计融券250000张,实际上对选择的股东分配了100000张!");
    terms.placed = terms.order.quantity;
    EXPECT_THAT(BatchConfirmationText(terms).toStdString(), Not(HasSubstr("预计")));

    terms = {.side = OrderSide::Buy, .mode = BatchMode::Chosen, .placed = 800, .warnings = "买入总量大于最大可买,"};
    terms.order.security.code = "600000";
    terms.order.quantity = 1000;
    EXPECT_THAT(BatchConfirmationText(terms).toStdString(),
                testing::EndsWith("委托总量: 800股\r\n\r\n买入总量大于最大可买,\r\n预计买入1000股,"
                                  "实际上对选择的股东分配了800股!"));
}

TEST(BatchReport, CountsEveryOrderOnce)
{
    EXPECT_EQ(BatchReport(OrderSide::Buy, BatchMode::Even, 3, {.issued = 3, .succeeded = 3}).text,
              "均量买入交易请求提交成功,成功次数3");
    const trade_message refused =
        BatchReport(OrderSide::Sell, BatchMode::Chosen, 3, {.issued = 3, .succeeded = 2, .lastError = "资金不足"});
    EXPECT_EQ(refused.text, "股东批量交易请求提交有2次成功\r\n\r\n证券系统返回的原因:资金不足");
    EXPECT_EQ(refused.icon, PromptIcon::Warning);
    // Nothing sent is no success either.
    EXPECT_EQ(BatchReport(OrderSide::Sell, BatchMode::Total, 2, {.unsent = 2, .lineLost = true}).text,
              "总量方式交易请求提交有0次成功\r\n\r\n证券系统返回的原因:\r\n\r\n另有2笔委托没有发送,请查询当日委托!");
}

} // namespace
