// The K-line chart through the main frame, by what the user types.
#include "journeys/terminal/journey.h"
#include "platform/format.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/fxt_unit.h"
#include "terminal/kline/paint/price_painter.h"
#include "terminal/kline/series/bar_info.h"

namespace {

class KLineJourney : public TerminalJourney {
protected:
    static const KLineChart& Chart() { return Get<CFxtUnit>("FXT_UNIT").Chart(); }
    static QString LastIndicator() { return Chart().panes[Chart().panes.Count() - 1].items[0]->Name(); }

    static bool Shows(KLINE_PERIOD period)
    {
        return Eventually([=] { return Chart().series.Period() == period && Chart().window.Count() > 0; });
    }

    static void Open(const QString& code)
    {
        Enter(code);
        Enter("FXT");
        ASSERT_TRUE(Shows(KLINE_PERIOD::Day));
    }
};

TEST_F(KLineJourney, TypedWordsAndKeysChangeTheChartAndTheIndicatorsOutliveARestart)
{
    Open("600839");
    Press(Qt::Key_F8);
    ASSERT_TRUE(Shows(KLINE_PERIOD::Week));
    Enter("M5");
    ASSERT_TRUE(Shows(KLINE_PERIOD::Min5));
    Press(Qt::Key_PageDown);
    ASSERT_TRUE(Shows(KLINE_PERIOD::Min5));
    EXPECT_NE(Chart().series.Security().code, "600839");

    for (const auto& [typed, name] : {std::pair("KDJ", "KDJ"), {"EQUVOL", "EQUVOL"}, {".313", "RSI"}}) {
        Enter(typed);
        EXPECT_EQ(LastIndicator(), name);
    }
    Enter("MTOW");
    Press(Qt::Key_V, Qt::ControlModifier);
    ChooseMenu("4个窗口");

    Restart();
    Open("600839");
    EXPECT_EQ(Chart().panes.Count(), 4);
    EXPECT_EQ(Chart().panes[2].items[0]->Name(), "RSI");
    EXPECT_EQ(g_settings.mainZb, int(MainChartType::Tower));
    EXPECT_EQ(CurrentAdjustMode(), AdjustMode::Forward);
}

TEST_F(KLineJourney, AFutureHasBarsFromItsOwnServerWithOpenInterestInPlaceOfAmounts)
{
    const auto records = g_stockTable->DsRecords();
    const auto future =
        std::ranges::find_if(records, [](auto& record) { return record.category == MarketCategory::Futures; });
    ASSERT_NE(future, records.end());
    Open(future->Code());
    const bar_info_texts bar = FillBarInfo(Chart().series, Chart().series.Count() - 1);
    EXPECT_EQ(bar.amount, "");
    EXPECT_GT(ParseDouble(bar.openInterest), 0);
    Screenshot(Frame(), "kline_future");
}

} // namespace
