#include "platform/files.h"
#include "support/environment.h"
#include "support/prompt_script.h"
#include "support/terminal/securities.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/securities/name_index.h"
#include "terminal/core/securities/pinyin.h"

#include <QFileInfo>

using namespace testing;

namespace {

TEST(Pinyin, InitialsOfNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"浦发银行", "PFYX"}, {"XD万 科Ａ", "WKA"}, {"*ST兴业股份", "*STXY"}, {"啊座亍齄", "AZCZ"},
        {"泸州老窖", "LZLJ"}, {"深圳ｂ９", "SZB9"}, {"债⑺（", "Z??"},         {"", ""},
    };
    for (const auto& [name, initials] : cases)
        EXPECT_EQ(GetNameInitials(name), initials);
}

using NameIndex = SecuritiesTest;

TEST_F(NameIndex, FindsEachSecurityOnceByCodeOrName)
{
    CStockNameIndex index;
    index.Rebuild();
    const QString text = "今日600839涨停,浦 发 银 行和万科Ａ、999999上证指数;1600005号000001平安银行,浦发银行";
    EXPECT_THAT(index.FindInText(text), ElementsAre(kShTv, kShBank, kSzVanke, kSzBank));
    EXPECT_THAT(index.FindInText(text, CStockNameIndex::kCodes), ElementsAre(kShTv, kSzBank));
    EXPECT_THAT(index.FindInText("600000,武钢股份", CStockNameIndex::kNames), ElementsAre(kShSteel));
    EXPECT_THAT(index.FindInText("买21国债⑺"), ElementsAre(kShBond));
}

TEST_F(NameIndex, IsBuiltAtTheFirstSearch)
{
    CStockNameIndex index;
    EXPECT_THAT(index.FindInText("浦发银行,000001"), ElementsAre(kShBank, kSzBank));
}

using Marks = SecuritiesTest;

TEST_F(Marks, AreReadForTheMainMarketsOnly)
{
    FillDsMarkets();
    SaveLines(UserPath("mark.dat"), {"[mark]", " 01600000 = 3 // red ", "00000001=7", "00000002=200", "47CL0=1"});
    g_stockTable->LoadMarks();
    EXPECT_EQ(GetMarkSymbol(RecordOf(kShBank)->mark), "③");
    EXPECT_EQ(GetStockMarkText(RecordOf(kShBank)), std::nullopt);
    EXPECT_EQ(GetStockMarkText(RecordOf(kSzBank)), "平安银行");
    EXPECT_EQ(RecordOf(kSzVanke)->mark, kNoMark);
    EXPECT_EQ(RecordOf(kDsCrude)->mark, kNoMark);
}

// The header [MARK] stands twice, and the second 600000 line replaces the first: the marks of 000001 and 000002 and
// the first 600000 line are not read, and a mark set is read back at the next start.
TEST_F(Marks, ALaterHeaderOrKeyReplacesTheEarlierOne)
{
    SaveLines(UserPath("mark.dat"), {"[MARK]", "00000001=1", "00000002=4", "[TIP]", "01600000=旧", "[MARK]",
                                     "01600000=2", "00000001=0x5", "01600000=3", "[TIP]", "01600000=\"新\"#$笔记"});
    g_stockTable->LoadMarks();
    EXPECT_EQ(RecordOf(kShBank)->mark, 3);
    EXPECT_EQ(RecordOf(kSzBank)->mark, kNoMark);
    EXPECT_EQ(RecordOf(kSzVanke)->mark, kNoMark);

    SetStockMark(RecordOf(kShBank), 6);
    SetStockMarkText(RecordOf(kSzVanke), "记");
    g_stockTable->LoadMarks();
    EXPECT_EQ(RecordOf(kShBank)->mark, 6);
    EXPECT_EQ(RecordOf(kSzVanke)->mark, kTextMark);
    EXPECT_EQ(GetStockMarkText(RecordOf(kSzVanke)), "记");
    SetStockMark(RecordOf(kShBank), kTextMark);
    EXPECT_EQ(GetStockMarkText(RecordOf(kShBank)), "\"新\"\r\n笔记");
}

// While another program holds the folder, a mark and a note say why they were not saved; they are in effect for the
// run, are read again at a new start of the table, and the next save that succeeds writes them.
TEST_F(Marks, MarksThatCannotBeSavedSayWhyAndAreWrittenNextTime)
{
    {
        const HeldFolder held(QFileInfo(UserPath("mark.dat")).absolutePath());
        Answer("不能保存标记!\n另一个程序正在写入这个文件夹");
        SetStockMark(RecordOf(kShBank), 2);
        Answer("不能保存标记!\n另一个程序正在写入这个文件夹");
        SetStockMarkText(RecordOf(kSzVanke), "记");
        EXPECT_EQ(held.Waits(), 1);
    }
    g_stockTable->LoadMarks();
    EXPECT_EQ(RecordOf(kShBank)->mark, 2);
    EXPECT_EQ(GetStockMarkText(RecordOf(kSzVanke)), "记");
    SetStockMark(RecordOf(kSzBank), 1);
    EXPECT_THAT(ReadLines(UserPath("mark.dat")),
                ElementsAre("[MARK]", "01600000=2", "00000002=7", "00000001=1", "[TIP]", "00000002=记"));
}

TEST_F(Marks, ANoteIsStoredOnOneLine)
{
    SetStockMarkText(RecordOf(kShBank), "一\r\n二\n[三]");
    EXPECT_THAT(ReadLines(UserPath("mark.dat")), ElementsAre("[MARK]", "01600000=7", "[TIP]", "01600000=一#$二#$[三]"));
    EXPECT_EQ(GetStockMarkText(RecordOf(kShBank), true),
              "浦发银行(600000)标记文字(选中股票按Ctrl+Q修改)\r\n一\r\n二\r\n[三]");
}

} // namespace
