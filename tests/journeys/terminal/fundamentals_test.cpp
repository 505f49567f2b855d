#include "journeys/terminal/journey.h"
#include "terminal/controls/tabs/tab_strip.h"
#include "terminal/info/finance_records.h"
#include "terminal/info/jbfx_view.h"

#include <QRegularExpression>

namespace {

class FundamentalsJourney : public TerminalJourney {
protected:
    static CJbfxView& View() { return dynamic_cast<CJbfxView&>(*g_viewRegistry.ActiveView()); }
    static const CInfoList& Rows() { return View().CurrentList()->List(); }
};

} // namespace

TEST_F(FundamentalsJourney, TheStockInFrontShowsOneRowAReportPeriod)
{
    Enter("600000");
    ChooseMenu("基本分析");
    ASSERT_TRUE(Eventually([] { return ViewType() == kJbfxView; }));
    EXPECT_EQ(View().windowTitle(), "基本分析");
    EXPECT_EQ(View().MainTabs().Count(), 3);
    ASSERT_TRUE(View().CurrentList());
    EXPECT_TRUE(View().CurrentList()->HeadLine().startsWith("600000 " + Record("600000")->Name()));

    const int rows = Rows().RowCount();
    EXPECT_GE(rows, 16);
    EXPECT_LE(rows, 19);
    const QRegularExpression period(R"(^\d{4}(03 一季|06 中报|09 三季|12 年报)$)");
    for (int row = 0; row < rows; ++row)
        EXPECT_TRUE(period.match(Rows().RowTexts(row)[0]).hasMatch()) << Rows().RowTexts(row)[0];

    // The latest report is the one that the base information gives.
    const int latest = CFinanceRecordLibrary::LatestPeriod(Record("600000")->base);
    ASSERT_NE(latest, 0);
    int withValue = 0;
    for (int row = 0; row < rows; ++row)
        withValue += Rows().RowTexts(row)[0].startsWith(QString::number(latest)) && !Rows().RowTexts(row)[1].isEmpty();
    EXPECT_EQ(withValue, 1) << latest;
    Screenshot(Frame(), "fundamentals");

    // A code typed in the view, its list too, shows that stock.
    Get<CInfoList>("list", View().CurrentList()).setFocus();
    Enter("600005");
    ASSERT_TRUE(Eventually([] { return View().CurrentList()->HeadLine().startsWith("600005"); }));
    EXPECT_EQ(ViewType(), kJbfxView);

    View().SelectMainFunction(2);
    EXPECT_EQ(View().CurrentList()->Title(), "固定股票组");
    EXPECT_GT(Rows().RowCount(), 0);
    Screenshot(Frame(), "fundamentals_fixed");
}
