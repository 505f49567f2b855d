#include "chart_fixture.h"
#include "platform/files.h"
#include "support/prompt_script.h"
#include "support/ui.h"
#include "terminal/core/common/directories.h"
#include "terminal/kline/cost/cost_model.h"
#include "terminal/kline/cost/cost_settings_dialog.h"

#include <QDir>
#include <QListWidget>
#include <QTabBar>

namespace {

using testing::DoubleNear;
using testing::ElementsAre;

kline_bar Traded(float low, float high, uint32_t volume)
{
    return {0, low, high, low, high, 0, volume};
}

// Cent buckets up to 9 yuan, and 10,000 tradable shares.
CostModel ModelOf(const BarList& bars, const cb_settings& settings = {}, float capital = 1)
{
    return {std::make_shared<BarList>(bars), std::vector(bars.size(), capital), {9, 500}, settings};
}

TEST(CostModel, EachBarReplacesItsTurnoverOfTheOlderChips)
{
    cb_settings settings;
    settings.SetDays(COST_FAR, {2, 1, 3});
    settings.SetDays(COST_NEAR, {1, 2});
    CostModel model = ModelOf(
        {Traded(3, 3, 10000), Traded(4.35f, 4.35f, 5000), Traded(5, 5, 2000), Traded(6, 6, 5000), Traded(7, 7, 30000)},
        settings);
    const CostProfile profile = model.ProfileAt(3);
    EXPECT_THAT((std::array{profile.chips[300], profile.chips[435], profile.chips[500], profile.chips[600]}),
                ElementsAre(2000, 2000, 1000, 5000));
    EXPECT_DOUBLE_EQ(profile.ProfitAt(4.35f), 0.4);
    EXPECT_DOUBLE_EQ(profile.AverageCost(), 5);
    const CostRange range = profile.RangeOf(0.9);
    EXPECT_THAT((std::array{range.low, range.high, range.concentration}), ElementsAre(3, 6, DoubleNear(33.19, 0.01)));

    const auto shares = [&](CostList list) { return Column(model.SeriesAt(3, profile, list), &cost_series::share); };
    EXPECT_THAT(shares(COST_FAR), ElementsAre(0.5, 0.4, 0));
    EXPECT_THAT(shares(COST_NEAR), ElementsAre(0.6, 0.5));

    EXPECT_EQ(model.ProfileAt(4).ProfitAt(6.99), 0);
    EXPECT_EQ(model.ProfileAt(4).AverageCost(), 7);
}

TEST(CostModel, AVolumeIsSpreadEvenlyOrAsATriangle)
{
    for (const auto& [shape, expected] : {std::pair(CostShape::Even, Chips{200, 200, 200, 200, 200}),
                                          {CostShape::Triangle, Chips{0, 250, 500, 250, 0}}}) {
        const Chips chips = ModelOf({Traded(1, 1.04f, 1000)}, {.shape = shape}).ProfileAt(0).chips;
        EXPECT_EQ(Chips(&chips[100], &chips[105]), expected);
    }
}

TEST(CostModel, ResumingFromACheckpointChangesNothing)
{
    BarList bars;
    for (int i = 0; i < 5200; ++i)
        bars.push_back(Traded(1 + float(i % 70) / 10, 1.2f + float(i % 70) / 10, 100));
    CostModel model = ModelOf(bars);
    for (const int bar : {5199, 100, 99, 5000, 0})
        EXPECT_EQ(model.ProfileAt(bar).chips, ModelOf(bars).ProfileAt(bar).chips) << bar;
}

TEST(CostModel, ThereMayBeNoChipsAndAnyPrice)
{
    const CostProfile none = ModelOf({Traded(-1, 20, 1000), Traded(5, 5, 0)}, {}, 0).ProfileAt(1);
    EXPECT_EQ(none.ProfitAt(5) + none.AverageCost() + none.RangeOf(0.7).concentration, 0);
    EXPECT_EQ(CostBuckets(0.5, 400).PriceOf(1), 0.001);
    EXPECT_EQ(CostBuckets(3000, 400).Count(), 997);
}

using CostSettings = BarsTest;

TEST_F(CostSettings, TheDialogGuardsItsListsAndTheDecayAndWritesTheFile)
{
    SaveFile(UserPath("cbset.dat"), "short");
    CCbSetDlg dialog;
    ShowAndActivate(dialog);
    Screenshot(dialog, "cost_settings");
    Answer("每种类型最多只能有6个!");
    ClickButton("加入");
    ClickButton("删除");
    Type("days", "20");
    Answer("不要重复用一个参数!");
    ClickButton("加入");
    Type("days", "1000");
    Answer("请输入一个在 5 和 500 之间的整数。");
    ClickButton("加入");
    // The first line was deleted, so none is chosen and the new one goes to the top.
    Type("days", "250");
    ClickButton("加入");
    EXPECT_EQ(Get<QListWidget>("series").item(0)->text(), "250天前成本");
    EXPECT_EQ(Get<QListWidget>("series").count(), 6);
    Get<QTabBar>("lists").setCurrentIndex(COST_NEAR);
    ClickButton("删除");

    Type("decay", "11");
    Answer("衰减系数不能超出0.1～10之间!");
    ClickButton("确定");
    Type("decay", "0.1");
    ClickButton("确定");
    const cb_settings saved = LoadCostSettings();
    EXPECT_EQ(+saved.decay, 0.1f);
    EXPECT_THAT(saved.Days(COST_FAR), ElementsAre(5, 20, 30, 60, 100, 250));
    EXPECT_THAT(saved.Days(COST_NEAR), ElementsAre(5, 20, 30, 60, 100));
}

// The chart draws every day count of a list; the dialog edits those within the list's count, and OK clears the rest.
TEST_F(CostSettings, TheDialogKeepsToTheCountsOfTheFile)
{
    cb_settings stored;
    stored.counts[COST_FAR] = 3;
    stored.days[COST_NEAR][1] = 0; // an empty place within the count
    SaveFile(UserPath("cbset.dat"), BytesOf(stored));
    EXPECT_THAT(LoadCostSettings().Days(COST_FAR), ElementsAre(10, 5, 20, 30, 60, 100));

    CCbSetDlg dialog;
    ShowAndActivate(dialog);
    EXPECT_EQ(Get<QListWidget>("series").count(), 3);
    Get<QTabBar>("lists").setCurrentIndex(COST_NEAR);
    EXPECT_EQ(Get<QListWidget>("series").count(), 5);
    Type("days", "40");
    ClickButton("加入");
    Answer("每种类型最多只能有6个!");
    ClickButton("加入");
    ClickButton("确定");

    const cb_settings saved = LoadCostSettings();
    EXPECT_THAT(saved.Days(COST_FAR), ElementsAre(10, 5, 20));
    EXPECT_THAT(saved.Days(COST_NEAR), ElementsAre(10, 20, 30, 60, 100, 40));
    EXPECT_THAT(saved.counts, ElementsAre(3, 6));
}

// Settings that cannot be written say so, and hold for the run.
TEST_F(CostSettings, SettingsThatCannotBeSavedSayWhy)
{
    ASSERT_TRUE(QDir().mkpath(UserPath("cbset.dat")));
    CCbSetDlg dialog;
    ShowAndActivate(dialog);
    Type("decay", "2");
    Answer("成本分布设置无法存盘,只在本次运行中有效!\n已有同名的文件夹");
    ClickButton("确定");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(+dialog.Settings().decay, 2.0f);
}

} // namespace
