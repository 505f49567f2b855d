#include "journeys/terminal/journey.h"
#include "libs/skin/color_label.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/tools/param_test_dialog.h"
#include "terminal/tools/performance_chart.h"
#include "terminal/tools/selection_run.h"
#include "terminal/tools/trade_detail.h"
#include "terminal/transfer/data_download.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

class ParameterTestJourney : public TerminalJourney {
protected:
    static void DownloadDayData()
    {
        const StockList stocks = GetRangeStocks(kRangeCategory, kCategoryAll);
        const DownloadPlan plan{
            .day = stocks, .dayRange = {DateNumber(Clock::Now().date().addDays(-400)), kTestDate}, .wholeMarket = true};
        ASSERT_EQ(CDataDownload().Run(plan), CDataDownload::Outcome::Done);
    }

    // The first two A shares that trade.
    static StockList TwoStocks()
    {
        StockList stocks;
        for (const StockIndex stock : ExpandSelectionRange(DefaultSelectionRange())) {
            if (stocks.size() < 2 && g_stockTable->GetRecord(stock)->prevClose > kMinPrice)
                stocks.push_back(stock);
        }
        return stocks;
    }

    static QStringList Row(const QTreeWidget& list, int row)
    {
        QStringList texts;
        for (int c = 0; c < list.columnCount(); ++c)
            texts << list.topLevelItem(row)->text(c);
        return texts;
    }
};

} // namespace

TEST_F(ParameterTestJourney, TheBestValuesFoundGiveTheReportedFiguresWhenTestedByHand)
{
    DownloadDayData();
    ShowAndActivate(Frame());
    Enter(".903");
    auto* dialog = dynamic_cast<CParamTestDlg*>(FindWindow("交易系统参数测试"));
    ASSERT_TRUE(dialog);
    Choose("formulas", "MA  - 均线交易系统", dialog);
    dialog->AddStocks(TwoStocks());
    Click("ok", dialog);
    ASSERT_EQ(dialog->Status().text(), "测试完毕");
    QTreeWidget& results = dialog->Results();
    ASSERT_EQ(results.topLevelItemCount(), 3);
    EXPECT_EQ(results.topLevelItem(2)->text(0), kAverageRowText);
    Screenshot(*dialog, "parameter_test");

    // A double click lists the trades of the stock.
    const QRect first = results.visualItemRect(results.topLevelItem(0));
    QTest::mouseClick(results.viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(results.viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_TRUE(Eventually([&] { return bool(dialog->LastDetail()); }));
    EXPECT_TRUE(dialog->LastDetail()->windowTitle().endsWith("交易明细"));
    EXPECT_GT(dialog->LastDetail()->List().topLevelItemCount(), 0);
    dialog->LastDetail()->close();

    // 绩效图: End puts the crosshair on the last trade, Enter lists that trade. The chart opens only after a run that
    // lets events through, so the answer waits for the window rather than for the next turn of the event loop.
    {
        const WhenShown charted("绩效图", [](QWidget& shown) {
            auto& chart = dynamic_cast<CPerformanceChartDlg&>(shown);
            CTestChartWnd& view = chart.Chart();
            QTest::keyClick(&view, Qt::Key_End);
            EXPECT_EQ(view.View().First() + view.View().Crosshair(), view.View().Count() - 1);
            QTest::keyClick(&view, Qt::Key_Return);
            EXPECT_TRUE(view.LastDetail() && view.LastDetail()->windowTitle().endsWith("单次交易明细"));
            Screenshot(chart, "performance_chart");
            chart.close();
        });
        ClickButton("绩效图", dialog);
    }

    // The search reports the values whose sum over both stocks is best.
    Click("bestParams", dialog);
    Click("ok", dialog);
    const QString status = dialog->Status().text();
    ASSERT_TRUE(status.startsWith("测试完毕:最优参数为 ")) << status.toStdString();
    const QStringList best = status.mid(QString("测试完毕:最优参数为 ").size()).split(" ,");
    ASSERT_EQ(best.size(), 2);
    std::vector<QStringList> searched;
    for (int row = 0; row < 2; ++row)
        searched.push_back(Row(results, row));

    Click("paramReturn", dialog);
    Type("param1", best[0], dialog);
    Type("param2", best[1], dialog);
    Click("ok", dialog);
    ASSERT_EQ(dialog->Status().text(), "测试完毕");
    double bestSum = 0;
    for (int row = 0; row < 2; ++row) {
        bestSum += results.topLevelItem(row)->text(2).toDouble();
        // A stock whose own best values are the reported ones shows the same total, wins and losses.
        if (searched[row][4] == best.join(",")) {
            EXPECT_DOUBLE_EQ(results.topLevelItem(row)->text(2).toDouble(), searched[row][1].toDouble());
            EXPECT_EQ(results.topLevelItem(row)->text(3).trimmed(), searched[row][2]);
            EXPECT_EQ(results.topLevelItem(row)->text(4).trimmed(), searched[row][3]);
        }
    }
    // No other values do better over both stocks: the ones shown at the start, for one.
    Type("param1", "5", dialog);
    Type("param2", "20", dialog);
    Click("ok", dialog);
    double defaultSum = 0;
    for (int row = 0; row < 2; ++row)
        defaultSum += results.topLevelItem(row)->text(2).toDouble();
    EXPECT_GE(bestSum + 0.2, defaultSum);
    ClickButton("关闭", dialog);
}
