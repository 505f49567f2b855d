#include "terminal/core/sectors/block_files.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "terminal/core/common/directories.h"

#include <QSignalSpy>

namespace {

using testing::ElementsAre;

constexpr BlockId kOwn = BlockId::Own();

class BlockFiles : public BarsTest {
protected:
    const QString m_ownPath = UserPath("blocknew/ZXG.blk");
};

TEST_F(BlockFiles, LinesNameSecuritiesOfAnyMarket)
{
    SaveFile(m_ownPath, " 0000001 \n\r\n1600000\r\n47#CL0\r\n31#600839\r\n1123456\r\n#\r\n\xFF");
    EXPECT_THAT(ReadBlockFile(kOwn), ElementsAre(kSzBank, kShBank));
    FillDsMarkets();
    EXPECT_THAT(ReadBlockFile(kOwn), ElementsAre(kSzBank, kShBank, kDsCrude));
}

TEST_F(BlockFiles, AddingAndRemovingKeepTheOwnListCurrent)
{
    FillDsMarkets();
    const QSignalSpy changed(&BlockEvents::Instance(), &BlockEvents::OwnStocksChanged);
    for (const StockIndex stock : {kShBank, kDsCrude, kSzBank, kShBank})
        EXPECT_TRUE(AddStockToBlock(kOwn, RecordOf(stock)->Code(), RecordOf(stock)->market));
    EXPECT_EQ(ReadFile(m_ownPath), "\r\n47#CL0\r\n0000001\r\n1600000");
    EXPECT_TRUE(IsInOwnList(RecordOf(kDsCrude)));

    EXPECT_TRUE(RemoveStockFromBlock(kOwn, kDsCrude));
    EXPECT_FALSE(RemoveStockFromBlock(kOwn, kDsCrude));
    EXPECT_FALSE(IsInOwnList(RecordOf(kDsCrude)));
    EXPECT_THAT(GetMyStocks(), ElementsAre(RecordOf(kSzBank)->Id(), RecordOf(kShBank)->Id()));
    EXPECT_EQ(changed.size(), 5);
}

TEST_F(BlockFiles, ReorderingKeepsTheLinesThatTheTableLacks)
{
    constexpr StockIndex a = kSzBank, b = kSzVanke, c = kShBank, d = kShTv;
    const struct {
        void (*change)(BlockId, StockIndex, StockIndex);
        StockIndex first, second;
        StockList expected;
    } cases[] = {
        {SwapStocksInBlock, a, d, {b, c, d, a}},
        {SwapStocksInBlock, d, a, {d, a, b, c}},
        {SwapStocksInBlock, b, c, {a, c, b, d}},
        {SwapStocksInBlock, b, kShSteel, {a, b, c, d}},
        {MoveStockInBlock, d, b, {a, d, b, c}},
        {MoveStockInBlock, a, d, {b, c, a, d}},
        {MoveStockInBlock, kShSteel, a, {kShSteel, a, b, c, d}},
        {MoveStockInBlock, a, kShSteel, {a, b, c, d}},
    };
    for (const auto& [change, first, second, expected] : cases) {
        SaveLines(m_ownPath, {"47#CL0", "0000001", "0000002", "1600000", "1600839", "31#600005"});
        change(kOwn, first, second);
        EXPECT_EQ(ReadBlockFile(kOwn), expected);
        const QByteArray file = ReadFile(m_ownPath).value();
        EXPECT_TRUE(file.startsWith("47#CL0\r\n") && file.endsWith("31#600005\r\n")) << file.data();
    }
}

TEST_F(BlockFiles, AddingOffersToRemoveFromTheOtherSectors)
{
    for (const char* name : {"A", "B", "C"}) {
        AddUserBlock(name);
        SaveLines(BlockFilePath(name), {"1600000"});
    }
    g_settings.addBlockPrompt = true;
    Answer("该股已存在于板块'板块A'中,是否将股票'浦发银行'从板块'板块A'中删除?", Button::Yes);
    Answer("板块C", Button::No);
    AddStockToBlock(BlockId::User(1), "600000", MARKET_SH);
    for (const int index : {0, 1, 2})
        EXPECT_EQ(ReadBlockFile(BlockId::User(index)).empty(), index == 0);
}

TEST_F(BlockFiles, AListReplacesASectorAfterAQuestion)
{
    const QSignalSpy shown(&BlockEvents::Instance(), &BlockEvents::ShowRequested);
    SaveFile(BlockFilePath("TJG"), "\r\n  \r\n");
    EXPECT_TRUE(ConfirmBlockOverwrite(BlockId::Condition()));

    SaveListAsBlock(StockList{kShBank, kNoStock, kSzBank}, BlockId::User(-1), AfterSaving::Show);
    EXPECT_EQ(ReadFile(BlockFilePath("TJG")), "\r\n1600000\r\n0000001");
    EXPECT_EQ(shown.value(0).value(0), -1);
    Answer("将被清空", Button::Cancel);
    EXPECT_FALSE(ConfirmBlockOverwrite(BlockId::Condition()));
}

// A selection run again mostly finds what it found before: the file is not written again, so even a full disk lets
// the list be shown.
TEST_F(BlockFiles, AListThatTheSectorHoldsAlreadyLeavesItsFile)
{
    const StockList list{kShBank, kSzBank};
    SaveListAsBlock(list, BlockId::Condition());
    const QSignalSpy shown(&BlockEvents::Instance(), &BlockEvents::ShowRequested);
    const FullDisk full;
    EXPECT_TRUE(SaveListAsBlock(list, BlockId::Condition(), AfterSaving::Show));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(ReadFile(BlockFilePath("TJG")), "\r\n1600000\r\n0000001");
}

TEST_F(BlockFiles, AFailureIsReportedAndLosesNothing)
{
    AddUserBlock("../x");
    Answer("不能把股票加入板块\"板块../x\"!\n板块简称\"../x\"不能用作存盘名");
    EXPECT_FALSE(AddStockToBlock(BlockId::User(0), "600000", MARKET_SH));
    EXPECT_FALSE(FileExists(UserPath("x.blk")));

    SaveListAsBlock(StockList{kShBank, kSzBank}, kOwn);
    const FullDisk full;
    Answer("存盘错误,不能存为板块!可能无写权限或系统资源不足!\n文件超出了允许的大小");
    EXPECT_FALSE(SaveListAsBlock(StockList{kShTv}, kOwn));
    Answer("不能从板块\"自选股\"中删除股票!\n文件超出了允许的大小");
    EXPECT_FALSE(RemoveStockFromBlock(kOwn, kShBank));
    EXPECT_THAT(ReadBlockFile(kOwn), ElementsAre(kShBank, kSzBank));
}

// Each message names what failed, the sector as its lists show it, and why.
TEST_F(BlockFiles, AFailedChangeSaysWhatFailedInWhichSectorAndWhy)
{
    AddUserBlock("CORE");
    g_userBlocks.back().name = "core";
    const BlockId core = BlockId::User(0);
    const struct {
        std::function<bool()> step;
        const char* message;
    } cases[] = {
        {[&] { return SetBlockMembers(core, {kShTv}); }, "板块\"core\"的股票不能存盘!"},
        {[] { return AddStockToBlock(kOwn, "600839", MARKET_SH); }, "不能把股票加入板块\"自选股\"!"},
        {[] { return RemoveStockFromBlock(BlockId::Condition(), kShBank); }, "不能从板块\"条件股\"中删除股票!"},
        {[&] {
             SwapStocksInBlock(core, kShBank, kSzBank);
             return false;
         },
         "板块\"core\"中股票的新次序不能存盘!"},
    };
    for (const BlockId block : {kOwn, BlockId::Condition(), core})
        SaveListAsBlock(StockList{kShBank, kSzBank}, block);
    for (const auto& [step, message] : cases) {
        const FullDisk full;
        Answer(QString(message) + "\n文件超出了允许的大小");
        EXPECT_FALSE(step()) << message;
        EXPECT_TRUE(AllAnswered()) << message;
    }
    for (const BlockId block : {kOwn, BlockId::Condition(), core})
        EXPECT_THAT(ReadBlockFile(block), ElementsAre(kShBank, kSzBank));

    // A file that cannot be read is not taken for an empty sector.
    RemoveFile(BlockFilePath("CORE"));
    ASSERT_TRUE(EnsureDirectory(BlockFilePath("CORE")));
    Answer("板块\"core\"的股票不能存盘!\n读不出板块文件: 已有同名的文件夹");
    EXPECT_FALSE(SetBlockMembers(core, {kShTv}));
}

} // namespace
