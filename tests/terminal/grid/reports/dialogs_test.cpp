// The date, strength and period-ranking dialogs of the report view.
#include "platform/clock.h"
#include "support/prompt_script.h"
#include "support/terminal/securities.h"
#include "support/ui.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/reports/his_view.h"
#include "terminal/grid/reports/period_rank_dialog.h"
#include "terminal/grid/reports/report_commands.h"
#include "terminal/grid/reports/report_dialogs.h"
#include "terminal/workspace/view_registry.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

TEST(ReportDialogsTest, DatePairsFromNineteenNinetyUpToToday)
{
    const struct {
        int first, second;
        bool reasonable;
    } cases[] = {
        {20240101, 20240612, true},  {20240612, 20240612, true},  {20240613, 20240613, false},
        {20240101, 20240613, false}, {20240301, 20240201, false}, {19891231, 20240101, false},
        {19900101, 19900101, true},
    };
    for (const auto& [first, second, reasonable] : cases)
        EXPECT_EQ(IsReasonableDatePair(first, second), reasonable) << first << " " << second;
}

TEST(ReportDialogsTest, OneTradingDayHasOnePicker)
{
    CDateRangeDlg dialog(true, 20240610, 0);
    ShowAndActivate(dialog);
    EXPECT_EQ(dialog.windowTitle(), "选择交易日");
    EXPECT_FALSE(Get<QLabel>("dateIcon", &dialog).pixmap().isNull());
    EXPECT_FALSE(dialog.findChild<QDateEdit*>("secondDate")->isVisible());
    EXPECT_EQ(dialog.SecondDate(), kTestDate);
    ClickButton("确定", &dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.FirstDate(), 20240610);
}

TEST(ReportDialogsTest, AnIntervalEndingBeforeItStartsKeepsTheDialogOpen)
{
    CDateRangeDlg dialog(false, 20240301, 20240201);
    ShowAndActivate(dialog);
    EXPECT_EQ(dialog.windowTitle(), "选择区间");
    EXPECT_TRUE(Get<QDateEdit>("secondDate", &dialog).isVisible());
    Screenshot(dialog, "date_range_dialog");
    Answer("日期输入不合理");
    ClickButton("确定", &dialog);
    EXPECT_TRUE(AllAnswered());
    EXPECT_TRUE(dialog.isVisible());
}

TEST(ReportDialogsTest, DayCountsStayWithinOneAndTwoHundredNinetyNine)
{
    CStrengthParamDlg typed({3, 5, 10, 20, 60});
    ShowAndActivate(typed);
    auto& first = Get<QSpinBox>("days1", &typed);
    first.setFocus();
    first.selectAll();
    QTest::keyClicks(&first, "500");
    QTest::keyClick(&first, Qt::Key_Enter);
    EXPECT_EQ(typed.result(), QDialog::Accepted);
    EXPECT_EQ(typed.Days()[0], 299);

    CStrengthParamDlg stepped({3, 5, 10, 20, 299});
    ShowAndActivate(stepped);
    Screenshot(stepped, "strength_dialog");
    Get<QSpinBox>("days5", &stepped).stepBy(1);
    Get<QSpinBox>("days2", &stepped).stepBy(-10);
    EXPECT_EQ(stepped.Days(), (strength_days{3, 1, 10, 20, 299}));
    ClickButton("缺省参数", &stepped);
    EXPECT_EQ(stepped.Days(), kDefaultStrengthDays);
}

namespace {

class PeriodRankTest : public SecuritiesTest {
protected:
    PeriodRankTest()
    {
        RegisterReportCommands(g_commands);
        g_localDataDate = 20240607;
    }
    ~PeriodRankTest() override
    {
        g_viewRegistry.RemoveAll();
        g_intervalStartDate = g_intervalEndDate = g_intervalKind = 0;
    }
};

} // namespace

TEST_F(PeriodRankTest, ProposesFifteenDaysAndStoresTheChoices)
{
    CPeriodRankDlg dialog;
    ShowAndActivate(dialog);
    EXPECT_EQ(DateNumber(Get<QDateEdit>("startDate", &dialog).date()), 20240523);
    EXPECT_EQ(DateNumber(Get<QDateEdit>("endDate", &dialog).date()), 20240607);
    auto& range = Get<QComboBox>("range", &dialog);
    EXPECT_EQ(range.count(), 18);
    EXPECT_EQ(range.currentText(), "深沪Ａ股");
    Click("rangeKind1", &dialog);
    EXPECT_EQ(range.currentIndex(), 0);
    Click("rangeKind0", &dialog);
    EXPECT_EQ(range.currentIndex(), 6);
    Screenshot(dialog, "period_rank_dialog");

    Get<QDateEdit>("startDate", &dialog).setDate({2024, 6, 10});
    Answer("日期输入不合理");
    ClickButton("确定", &dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(g_viewRegistry.GetCount(), 0);

    Get<QDateEdit>("startDate", &dialog).setDate({2024, 5, 6});
    Click("rank3", &dialog);
    Choose("range", "深沪基金", &dialog);
    ClickButton("确定", &dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(std::tuple(g_intervalStartDate, g_intervalEndDate, g_intervalKind), std::tuple(20240506, 20240607, 3));
    EXPECT_EQ(g_settings.firstHisGpType, kCategoryFunds);
    ASSERT_EQ(g_viewRegistry.GetCount(), 1);
    EXPECT_EQ(g_viewRegistry.Views().front()->TypeName(), kHisView);
}
