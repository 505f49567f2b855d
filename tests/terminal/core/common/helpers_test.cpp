#include "platform/files.h"
#include "platform/profile.h"
#include "support/environment.h"
#include "terminal/core/common/number_format.h"
#include "terminal/core/common/request_serial.h"
#include "terminal/core/common/sorting.h"
#include "terminal/core/common/text.h"

using namespace testing;

namespace {

TEST(NumberFormat, UnitsChangeAtTheirThresholds)
{
    const std::pair<QString, const char*> cases[] = {
        {FormatVolume(99'999), " 99999"},
        {FormatVolume(100'000), "   10.0万"},
        {FormatVolume(-150'000), "  -15.0万"},
        {FormatVolume(1'234'567), "   123万"},
        {FormatVolume(4'000'000'000), "400000万"},
        {FormatVolumeShort(-100'000), "    -10万"},
        {FormatAmount(9999.99), "9999.99"},
        {FormatAmount(12'345'678), "1234.57万"},
        {FormatAmount(1.5e9), "  15.00亿"},
        {FormatAmount(-1), "--- "},
        {FormatAmount(NAN), "--- "},
        {FormatAmountShort(0), "--- "},
        {FormatAmountShort(12'345'678), " 1235万"},
        {FormatAmountShort(5e10), " 500.0亿"},
        {FormatWanAmount(9999), "9999万"},
        {FormatWanAmount(12'345), "  1.23亿"},
        {FormatWanAmount(1'000'000), "   100亿"},
        {FormatWanText(123'456), "12万"},
        {FormatWanText(-1), ""},
        {DecorateNumberText(" 1.25 ", NumberDecoration::Sign, true), "+1.25"},
        {DecorateNumberText(" -1.25", NumberDecoration::Percent, false), "-1.25%"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
}

TEST(TextHelpers, Fields)
{
    EXPECT_THAT(SplitFields(u" a\t,,b;　c\r\n", 9, u",;"), ElementsAre("a", "", "b", "　c"));
    EXPECT_THAT(SplitFields(u"a,b,", 9, u","), ElementsAre("a", "b"));
    EXPECT_THAT(SplitFields(u"a,b,c", 2, u","), ElementsAre("a", "b"));
    EXPECT_EQ(GetNthField("a#$#b#$#c", "#$#", 2), "b");
    EXPECT_EQ(GetNthField("a#$#b", "#$#", 3), "");
    EXPECT_EQ(ExtractField("id=7&name=浦发&x", "name", "&"), "浦发");
    EXPECT_EQ(ExtractField("id", "id", "&"), "");
}

TEST(TextHelpers, SearchHistoryGoesThroughAnIniFile)
{
    const IniListKeys keys{"CACHETXT", "TXTFIND", "CACHENUM"};
    Profile profile = Profile::FromBytes("[CACHETXT]\r\nTXTFIND01=a\tjunk\r\nTXTFIND2=b\r\n");
    EXPECT_THAT(ReadIniStringList(profile, keys, 3), ElementsAre("a", "b", ""));

    EXPECT_THAT(GetComboHistory({"a", "b", "c"}, " c ", 3), ElementsAre("c", "b", "a"));
    WriteIniStringList(profile, keys, GetComboHistory({"a", "b"}, QString(20, u'股'), 2));
    EXPECT_EQ(profile.Text("CACHETXT", "CACHENUM"), "02");
    EXPECT_THAT(ReadIniStringList(profile, keys, 20), ElementsAre(QString(14, u'股'), "a"));
}

TEST(TextHelpers, AFileMatchesWhenItHoldsEveryKeyword)
{
    SaveLines("news.txt", {"浦发银行", "分红"});
    EXPECT_TRUE(FileMatchesKeywords("news.txt", {"分红", "", "银行"}));
    EXPECT_FALSE(FileMatchesKeywords("news.txt", {"分红", "配股"}));
    EXPECT_FALSE(FileMatchesKeywords("none.txt", {}));
}

TEST(Sorting, TiesGoByStockIndexAndNamesByPinyin)
{
    std::vector<ValueSortEntry> values{{2, 7}, {NAN, 9}, {2, 3}, {-1, 5}};
    std::ranges::sort(values, CompareValueEntries);
    EXPECT_THAT(values, ElementsAre(FieldsAre(_, 9), FieldsAre(_, 5), FieldsAre(_, 3), FieldsAre(_, 7)));
    EXPECT_TRUE(CompareTextEntries({"浦发", 2}, {"万科", 1}));

    std::vector<int> fibonacci;
    for (const int number : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 144, INT32_MAX})
        if (IsFibonacciNumber(number))
            fibonacci.push_back(number);
    EXPECT_THAT(fibonacci, ElementsAre(1, 2, 3, 5, 8, 144));
}

TEST(RequestSerial, TheCounterSkipsZeroAndSurvivesAChangeOfOwner)
{
    uint16_t last = 0;
    EXPECT_EQ(NextRequestSerial(last, SerialOwner::ComView), 0x0801);
    last = 0x0BFF;
    EXPECT_EQ(NextRequestSerial(last, SerialOwner::ComView), 0x0801);
    EXPECT_EQ(NextRequestSerial(last, SerialOwner::ComView2), 0x2002);
    EXPECT_EQ(GetSerialOwner(last), SerialOwner::ComView2);

    EXPECT_THAT(SplitUnitSerial(MakeUnitSerial(3, 105)), FieldsAre(3, 105));
    EXPECT_THAT(SplitUnitSerial(146), FieldsAre(-1, 146));
    for (const auto& [purpose, expected] : {std::pair{9, 0}, {11, 1}, {39, 0}, {99, 2}, {100, 3}, {256, 0}})
        EXPECT_EQ(GetRequestClass(purpose), expected) << purpose;
}

} // namespace
