#include "platform/files.h"
#include "support/terminal/bars.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/settings/warning_settings.h"
#include "terminal/core/time/refresh_timing.h"
#include "terminal/core/watch/server_warnings.h"
#include "terminal/core/watch/warn_scan.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class Watch : public BarsTest {};

TEST_F(Watch, TheScanCoversTheRadarsRangeAndThePriceWarnings)
{
    const QScopedValueRollback options(g_warnOptions, {});
    const QScopedValueRollback scanList(g_radarScanList, {{{"500001"}, MARKET_SH}});
    const QScopedValueRollback warnings(g_priceWarnList,
                                        {{{"600839"}, MARKET_SH}, {{"600005"}, MARKET_SH}, {{"000001"}, MARKET_SZ}});
    SetTestQuote(kShSteel, {}); // never traded
    SaveListAsBlock(StockList{kShTv, kSzEtf}, BlockId::Own());
    EXPECT_THAT(BuildWarnScanList().radar, IsEmpty());

    g_settings.warnSwitch = true;
    EXPECT_THAT(BuildWarnScanList().radar, ElementsAre(kSzBank, kSzVanke, kSzSme, kShBank, kShRisky, kShTv));
    g_warnOptions.radarRange = RadarRange::ScanList;
    EXPECT_THAT(BuildWarnScanList().radar, ElementsAre(kShFund));
    g_warnOptions.radarRange = RadarRange::OwnStocks;
    g_settings.tjWarnSwitch = true;
    EXPECT_THAT(BuildWarnScanList().radar, ElementsAre(kSzEtf, kShTv));
    EXPECT_THAT(BuildWarnScanList().conditions, ElementsAre(kShTv, kSzBank));
}

TEST_F(Watch, TheUsersChoiceOverridesTheServersFlag)
{
    // The last two are not offered to the user, so they have no choice to keep.
    const QScopedValueRollback conditions(g_srvWarnConditions,
                                          {{1, 1, 0, {"MA"}}, {2, 1, 0, {"KD"}}, {3, 1, -1, {"BOLL"}}, {4, 1, 0, {}}});
    SaveLines(UserPath("srvwarn.dat"), {"[WARNFLAG]", "1#MA=0"});
    ReadServerWarnFlags();
    ASSERT_TRUE(SaveServerWarnFlags());
    EXPECT_THAT(ReadLines(UserPath("srvwarn.dat")), ElementsAre("[WARNFLAG]", "1#MA=0", "2#KD=1"));
}

TEST_F(Watch, RefreshesQuickenWithTheShortSettingAndDeepQuotes)
{
    EXPECT_EQ(std::pair(GetRefreshInterval(), GetRequestTimeout()), std::pair(2500ms, 6000ms));
    const QScopedValueRollback shortRefresh(g_shortRefreshHq, true);
    EXPECT_EQ(std::pair(GetRefreshInterval(), GetRequestTimeout()), std::pair(1600ms, 4000ms));
    const QScopedValueRollback deep(g_deepQuoteGranted, true);
    EXPECT_EQ(GetRefreshInterval(), 800ms);
    EXPECT_TRUE(IsDeepQuoteStock(RecordOf(kSzBank)));
    EXPECT_FALSE(IsDeepQuoteStock(RecordOf(kSzIndex)));
}

TEST_F(Watch, FundTraitsNeedTheServersFundQuotes)
{
    const auto traits = [](const stock_code_record* record) {
        return std::tuple(IsListedEtf(record), IsSmallFundCode(record), IsFundLikeCode(record));
    };
    RecordOf(kShFund)->code = "510050";
    EXPECT_EQ(traits(RecordOf(kShFund)), std::tuple(false, false, false));

    g_serverFeatures = uint8_t(ServerFeature::FundQuotes);
    EXPECT_EQ(traits(RecordOf(kShFund)), std::tuple(true, true, true));
    EXPECT_EQ(traits(RecordOf(kSzEtf)), std::tuple(true, true, true));
    EXPECT_EQ(traits(RecordOf(kShBond)), std::tuple(false, false, true));
    EXPECT_EQ(traits(RecordOf(kSzFund)), std::tuple(false, false, false));
    SetTestQuote(kSzEtf, {.prevClose = 10.5});
    EXPECT_FALSE(IsSmallFundCode(RecordOf(kSzEtf)));
}

TEST_F(Watch, OnlyTradesInSharesAreBig)
{
    EXPECT_TRUE(IsBigOrderAmount(1'000'000, RecordOf(kShBShare)));
    EXPECT_FALSE(IsBigOrderAmount(999'999, RecordOf(kShBank)));
    EXPECT_TRUE(IsBigOrderVolume(500, RecordOf(kShBank)));
    EXPECT_FALSE(IsBigOrderVolume(500, RecordOf(kShFund)));
}

} // namespace
