#include "terminal/core/input/typed_input.h"

#include "platform/files.h"
#include "support/terminal/bars.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/formula/indicator_titles.h"
#include "terminal/core/input/function_shortcuts.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/settings/custom_layouts.h"

namespace {

using enum TypedMatch::Kind;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class TypedInput : public BarsTest {
protected:
    static std::vector<TypedMatch> Securities(const QString& text, int maximum = 100)
    {
        return MatchTypedInput(text, MatchScope::SecuritiesOnly, maximum);
    }
    static std::vector<TypedMatch> Functions(const QString& text)
    {
        return MatchTypedInput(text, MatchScope::Everything, 0);
    }

    const QScopedValueRollback<decltype(g_listIndicators)> m_indicators{
        g_listIndicators, [] {
            return std::vector<IndicatorTitle>{{"MACD", "平滑异同平均线及其柱状图"}, {"主力进出", ""}};
        }};
};

TEST_F(TypedInput, InitialsThatSoundAlikeMatch)
{
    for (const auto& [candidate, typed] :
         {std::pair("XY", "HY"), {"NC", "LZ"}, {"ADZ", "ETC"}, {"A?C", "AB"}, {"A", "A?"}})
        EXPECT_TRUE(MatchInitials(candidate, typed)) << typed;
    for (const auto& [candidate, typed] : {std::pair("HY", "XY"), {"E", "A"}, {"T", "D"}, {"A", "AB"}})
        EXPECT_FALSE(MatchInitials(candidate, typed)) << typed;
}

TEST_F(TypedInput, SecuritiesAreFoundByCodeAndInitials)
{
    *RecordOf(kSzSme) = MakeStockRecord(MARKET_SZ, "002001", "N中钢天");
    const std::pair<const char*, StockList> cases[] = {
        {"PFYX", {kShBank}},
        {"pfyh", {kShBank}},
        {"600000", {kShBank}},
        {"6000000", {}},
        {"0001", {kSzBank, kShFund, kShWarrant}},
        {"005", {kShSteel}},
        {"000", {kShBank, kSzBank, kSzVanke, kSzBShare, kShFund, kShWarrant, kShSteel}},
        {"STXY", {kShRisky}},
        {"ZGT", {kSzSme}},
        {"ZG", {}},
        {"", {}},
    };
    for (const auto& [text, stocks] : cases) {
        EXPECT_EQ(Column(Securities(text), &TypedMatch::index), stocks) << text;
        EXPECT_THAT(Column(Securities(text), &TypedMatch::kind), testing::Each(Security));
    }
    EXPECT_THAT(Securities("0", 3), SizeIs(3));
}

TEST_F(TypedInput, FormerNamesAndAdditionalMarketsAreFound)
{
    ByteWriter file;
    for (const auto& [code, name] : {std::pair("600603", "ST大洲"), {"600603", "*ST兴业"}, {"600001", "ST邯钢"}})
        file.U8(MARKET_SH).Text(code, 7).Text(name, 56);
    SaveFile(HqCachePath("profile.dat"), file.Data());
    EXPECT_THAT(Securities("ST"), ElementsAre(TypedMatch{Security, kShRisky}, TypedMatch{FormerName, 0}));
    EXPECT_THAT(g_stockInfo.GetFormerNames(RecordOf(kShRisky)), SizeIs(2));

    FillDsMarkets();
    EXPECT_THAT(Securities("CU"), ElementsAre(TypedMatch{DsSecurity, 0}));
    EXPECT_THAT(Securities("0809"), ElementsAre(TypedMatch{DsSecurity, 0}));
    EXPECT_THAT(Securities("809"), IsEmpty());
    EXPECT_THAT(Securities("TXKG"), ElementsAre(TypedMatch{DsSecurity, 1}));
}

TEST_F(TypedInput, ShortcutsNameTheirFunctions)
{
    const struct {
        const char* key;
        FunctionGroup kind;
        int command;
        const char* text;
    } cases[] = {
        {"06", FunctionGroup::QuoteList, 15, "06      自选股"},
        {"M5", FunctionGroup::Analysis, 802, "M5      5分钟线"},
        {".933", FunctionGroup::Frame, 933, ".933    盘后数据下载"},
    };
    for (const auto& [key, kind, command, text] : cases) {
        ASSERT_THAT(Functions(key), SizeIs(1));
        const function_shortcut& shortcut = FunctionShortcuts().at(Functions(key).front().index);
        EXPECT_EQ(std::tuple(shortcut.kind, shortcut.command, shortcut.text), std::tuple(kind, command, text));
    }
    EXPECT_THAT(Securities("M5"), IsEmpty());
}

TEST_F(TypedInput, OnlyTheOftenUsedIndicatorsHaveShortcuts)
{
    g_settings.oftenUseZbCount = 2;
    FillIndicatorShortcuts();
    QStringList texts;
    for (const TypedMatch& match : Functions(".30"))
        texts << FunctionShortcuts().at(match.index).text;
    EXPECT_THAT(texts, ElementsAre(".300    技术分析", ".301 MACD平滑异同平均线及其柱状图", ".302 未知指标"));
}

TEST_F(TypedInput, SectorsLayoutsAndChartsAreOffered)
{
    FillDsMarkets();
    AddUserBlock("HX");
    g_conceptSectors = {{"奥运概念"}};
    const QScopedValueRollback layouts(g_customLayouts, {{.shortName = ".007"}});
    const std::pair<const char*, TypedMatch> cases[] = {
        {"SCL", {CommandWord, 4}},  {".007", {Layout, 0}},  {"MAC", {Indicator, 0}}, {"ZLJC", {Indicator, 1}},
        {"TOW", {SpecialChart, 7}}, {"TJG", {Block, 1}},    {"303", {DsMarket, 2}},  {"51", {Block, 2}},
        {"HX", {Block, 2}},         {"AYGN", {Concept, 0}}, {"NMBK", {Region, 31}},  {"QTHY", {Industry, 51}},
    };
    for (const auto& [text, match] : cases)
        EXPECT_THAT(Functions(text), Contains(match)) << text;
    EXPECT_THAT(Functions("52"), IsEmpty());
    EXPECT_EQ(std::ssize(RegionKeys()), RegionNames().size());
    EXPECT_EQ(std::ssize(IndustryKeys()), IndustryNames().size());
}

TEST_F(TypedInput, IndicatorsAndConceptSectorsAreMatchedAsTheyNowStand)
{
    g_conceptSectors = {{"奥运概念"}};
    EXPECT_THAT(Functions("ZLJC"), Contains(TypedMatch{Indicator, 1}));
    EXPECT_THAT(Functions("AYGN"), Contains(TypedMatch{Concept, 0}));

    g_listIndicators = [] { return std::vector<IndicatorTitle>{{"主力进出", ""}, {"k线指标", ""}}; };
    g_conceptSectors = {{"新能源"}, {"奥运概念"}};
    for (const auto& [text, match] : {std::pair("ZLJC", TypedMatch{Indicator, 0}),
                                      {"KXZB", {Indicator, 1}},
                                      {"XNY", {Concept, 0}},
                                      {"AYGN", {Concept, 1}}})
        EXPECT_THAT(Functions(text), Contains(match)) << text;
    EXPECT_THAT(Functions("ZLJC"), testing::Not(Contains(TypedMatch{Indicator, 1})));
}

} // namespace
