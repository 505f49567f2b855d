#include "libs/skin/color_label.h"
#include "platform/wait.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "support/ui.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/tools/best_indicator_dialog.h"
#include "terminal/tools/param_grid.h"
#include "terminal/tools/param_test_dialog.h"
#include "terminal/tools/trade_detail.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

namespace {

// Waves of 16 bars, so that moving averages cross again and again.
BarList WaveBars(float amplitude)
{
    BarList bars = WeekdayBars(20240101, 20241231);
    for (size_t i = 0; i < bars.size(); ++i) {
        const float price = 10 + amplitude * float(std::sin(double(i) * 3.14159 / 8)) + float(i) * 0.01f;
        bars[i].open = bars[i].high = bars[i].low = bars[i].close = price;
    }
    return bars;
}

class ParamTestWindow : public BarsTest {
protected:
    ParamTestWindow()
    {
        InitFormulaCalculator();
        StoreDayBars(kShBank, WaveBars(2));
        StoreDayBars(kSzBank, WaveBars(3));
        g_todayDayDataComplete = true;
    }

    static void SetDates(QWidget& dialog)
    {
        Get<QDateEdit>("start", &dialog).setDate(QDate(2024, 1, 1));
        Get<QDateEdit>("end", &dialog).setDate(QDate(2024, 12, 31));
    }

    // The MA trading system on both banks; the fixture has fewer bars than a test asks for.
    static void OpenMaTest(CParamTestDlg& dialog)
    {
        AnswerAllOthers(Button::Ok);
        dialog.show();
        Choose("formulas", "MA  - 均线交易系统", &dialog);
        SetDates(dialog);
        dialog.AddStocks({kShBank, kSzBank});
    }

    static QStringList Column(const QTreeWidget& list, int column)
    {
        QStringList texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts << list.topLevelItem(i)->text(column);
        return texts;
    }
};

} // namespace

// The price and the profit in yuan and fen, a fund's price of three decimals too.
TEST(TradeDetail, EachKindOfRecordShowsItsCells)
{
    const struct {
        test_trade_record trade;
        QStringList texts;
    } cases[] = {
        {{.kind = TRADE_SIGNAL, .price = 12.5f}, {"2024年3月5日", "满足条件", "12.50", "", ""}},
        {{.kind = TRADE_BUY, .price = 10, .quantity = 30000}, {"2024年3月5日", "买入", "10.00", "30000", ""}},
        {{.kind = TRADE_SELL, .price = 11, .quantity = 30000, .profit = 28350.5f},
         {"2024年3月5日", "卖出", "11.00", "30000", "28350.50"}},
        {{.kind = TRADE_CLOSE_OUT, .price = 9, .quantity = 100, .profit = -101.2f},
         {"2024年3月5日", "清仓", "9.00", "100", "-101.20"}},
        {{.kind = TRADE_BUY, .price = 2.473f, .quantity = 121300}, {"2024年3月5日", "买入", "2.47", "121300", ""}},
        {{.kind = TRADE_SELL, .price = 2.519f, .quantity = 121300, .profit = 5112.25f},
         {"2024年3月5日", "卖出", "2.52", "121300", "5112.25"}},
    };
    for (auto c : cases) {
        c.trade.SetTime({2024, 3, 5, 0, 0, 0});
        EXPECT_EQ(TradeDetailTexts(c.trade), c.texts) << c.texts[2].toStdString();
    }
    CTradeDetailDlg empty({}, "MA: 浦发银行", nullptr);
    EXPECT_EQ(empty.windowTitle(), "MA: 浦发银行交易明细");
    EXPECT_EQ(empty.List().topLevelItemCount(), 0);

    // Each row has the list's icon, and lines part the cells.
    CTradeDetailDlg one({cases[1].trade}, "MA: 浦发银行", nullptr);
    one.show();
    const QTreeWidget& list = one.List();
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_FALSE(list.topLevelItem(0)->icon(0).isNull());
    const QRect row = list.visualItemRect(list.topLevelItem(0));
    EXPECT_EQ(list.viewport()->grab().toImage().pixelColor(row.left() + 30, row.bottom()), GridLineColor(list));
    Screenshot(one, "trade_detail");
}

TEST_F(ParamTestWindow, TheConditionTestOpensOnItsOwnSettings)
{
    CParamTestDlg dialog(FORMULA_CONDITION, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "条件选股参数测试");
    EXPECT_EQ(Get<QLineEdit>("statPeriod", &dialog).text(), "20");
    EXPECT_EQ(Get<QComboBox>("targets", &dialog).currentText(), "最高涨幅平均收益最大化");
    EXPECT_TRUE(Get<QRadioButton>("paramReturn", &dialog).isChecked());
    EXPECT_FALSE(Get<QPushButton>("stockDetail", &dialog).isEnabled());
    EXPECT_EQ(Get<QLineEdit>("stockCount", &dialog).text(), "");

    dialog.AddStocks({kShBank, kSzBank, kShBank});
    EXPECT_EQ(dialog.Stocks(), StockList({kShBank, kSzBank}));
    EXPECT_EQ(Get<QLineEdit>("stockCount", &dialog).text(), "2");

    Answer("统计周期: 请输入一个在 2 和 9999 之间的整数。");
    Get<QLineEdit>("statPeriod", &dialog).setText("1");
    dialog.OnOK();
    Get<QLineEdit>("statPeriod", &dialog).setText("20");
    Answer("起始日期应在终至日期之前!");
    Get<QDateEdit>("start", &dialog).setDate(QDate(2025, 1, 1));
    Get<QDateEdit>("end", &dialog).setDate(QDate(2024, 1, 1));
    dialog.OnOK();
    SetDates(dialog);
    Answer("暂不支持此周期,请选择其它周期!");
    Choose("periods", "多分钟", &dialog);
    dialog.OnOK();
    Choose("periods", "日线", &dialog);
    dialog.DeleteAllStocks();
    Answer("请加入测试股票！");
    dialog.OnOK();
}

TEST_F(ParamTestWindow, AReturnTestAveragesTheRowsAndADetailShowsTheTrades)
{
    CParamTestDlg dialog(FORMULA_SYSTEM, nullptr);
    OpenMaTest(dialog);
    Get<QLineEdit>("param1", &dialog).setText("5.00");
    Get<QLineEdit>("param2", &dialog).setText("20.00");
    dialog.AddStocks({kShSteel}); // today's bar alone: no trade
    // Another window let the events through just now: the run still shows itself at once.
    PumpEvents();
    int busyDuring = 0;
    QTimer::singleShot(0, &dialog, [&] { busyDuring = g_calcBusy; });
    dialog.OnOK();
    EXPECT_EQ(busyDuring, 1);
    EXPECT_EQ(g_calcBusy, 0);
    EXPECT_EQ(dialog.Status().text(), "测试完毕");

    const QTreeWidget& results = dialog.Results();
    ASSERT_EQ(results.topLevelItemCount(), 4);
    // A security without a trade shows none, and counts in the average.
    EXPECT_EQ(results.topLevelItem(2)->text(0), RecordOf(kShSteel)->Name());
    EXPECT_EQ(results.topLevelItem(2)->text(1), "----");
    EXPECT_EQ(results.topLevelItem(3)->text(0), kAverageRowText);
    const double first = results.topLevelItem(0)->text(2).toDouble(),
                 second = results.topLevelItem(1)->text(2).toDouble();
    EXPECT_NEAR(results.topLevelItem(3)->text(2).toDouble(), (first + second) / 3, 0.06);

    // Largest total return first; the average stays last.
    dialog.SortByColumn(2);
    EXPECT_GE(results.topLevelItem(0)->text(2).toDouble(), results.topLevelItem(1)->text(2).toDouble());
    EXPECT_EQ(results.topLevelItem(3)->text(0), kAverageRowText);

    // The average row has no trades to show.
    dialog.Results().setCurrentItem(results.topLevelItem(3));
    dialog.OnStockDetail();
    EXPECT_FALSE(dialog.LastDetail());
    const QPoint top =
        results.visualItemRect(results.findItems(RecordOf(kShBank)->Name(), Qt::MatchExactly)[0]).center();
    QTest::mouseClick(dialog.Results().viewport(), Qt::LeftButton, {}, top);
    QTest::mouseDClick(dialog.Results().viewport(), Qt::LeftButton, {}, top);
    ASSERT_TRUE(dialog.LastDetail());
    EXPECT_TRUE(dialog.LastDetail()->windowTitle().startsWith("MA: "));
    EXPECT_GT(dialog.LastDetail()->List().topLevelItemCount(), 1);

    // 绩效图 charts every listed security, whichever row is selected: the average row too.
    dialog.LastDetail()->close();
    dialog.Results().clearSelection();
    dialog.Results().topLevelItem(3)->setSelected(true);
    {
        const WhenShown charted("绩效图", [](QWidget& chart) { chart.close(); });
        ClickButton("绩效图", &dialog);
    }

    // An added column empties the results.
    dialog.ToggleColumn(11);
    EXPECT_EQ(Column(results, 1), QStringList({"", "", ""}));
    EXPECT_EQ(results.headerItem()->text(5), "交易次数");

    // A stopped test keeps the rows it computed and averages nothing.
    {
        const QScopedValueRollback quitting(g_isRunning, false);
        dialog.OnOK();
    }
    EXPECT_EQ(dialog.Status().text(), "测试中断!");
    ASSERT_EQ(results.topLevelItemCount(), 3);
    EXPECT_FALSE(results.topLevelItem(0)->text(2).isEmpty());
    EXPECT_TRUE(results.topLevelItem(1)->text(2).isEmpty());
}

TEST_F(ParamTestWindow, TheSearchReportsTheBestValuesAndAStopReportsNothing)
{
    CParamTestDlg dialog(FORMULA_SYSTEM, nullptr);
    OpenMaTest(dialog);
    dialog.SetPurpose(CParamTestDlg::BestParams);
    EXPECT_FALSE(Get<QLineEdit>("param1", &dialog).isEnabled());
    dialog.OnOK();
    const QString status = dialog.Status().text();
    ASSERT_TRUE(status.startsWith("测试完毕:最优参数为 ")) << status.toStdString();
    EXPECT_EQ(status.count(" ,"), 1);
    EXPECT_FALSE(dialog.Results().topLevelItem(0)->text(4).isEmpty());

    QTimer::singleShot(0, &dialog, [&] { ClickButton("中止测试", &dialog); });
    dialog.OnOK();
    EXPECT_EQ(dialog.Status().text(), "测试中断!");
    EXPECT_FALSE(dialog.Results().topLevelItem(0)->text(1).isEmpty()); // the stock being swept keeps its row
    EXPECT_TRUE(Get<QPushButton>("ok", &dialog).isEnabled());
    EXPECT_FALSE(dialog.IsRunning());

    // Averages of one length never cross: no combination trades, and the status says so instead of naming one.
    tag_INDEXINFO& formula = *g_calculator.GetIndexInfo(FORMULA_SYSTEM, g_calculator.GetIndexNo(FORMULA_SYSTEM, "MA"));
    formula.params[0] = formula.params[1] = {.minimum = 10, .maximum = 10, .step = 1};
    dialog.OnOK();
    EXPECT_EQ(dialog.Status().text(), kNoTradingParamsText);
}

TEST_F(ParamTestWindow, TheBestIndicatorSearchFillsARowForEachCheckedSystem)
{
    constexpr StockIndex kDefaultStock = 14; // without an active view
    StoreDayBars(kDefaultStock, WaveBars(2));
    AnswerAllOthers(Button::Ok); // the few bars of the fixture
    CBestIndexDlg dialog(nullptr);
    dialog.show();
    ASSERT_EQ(dialog.Stock(), kDefaultStock);
    EXPECT_EQ(dialog.windowTitle(), "探索最佳指标--" + RecordOf(kDefaultStock)->Name());
    dialog.OnSelectAll();
    EXPECT_EQ(Get<QPushButton>("selectAll", &dialog).text(), "全部取消");
    QTreeWidget& formulas = dialog.Formulas();
    for (int i = 1; i < formulas.topLevelItemCount(); ++i)
        formulas.topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    const tag_INDEXINFO before = *g_calculator.GetIndexInfo(FORMULA_SYSTEM, 0);
    dialog.OnOK();
    EXPECT_EQ(dialog.Status().text(), "测试完毕!");
    EXPECT_EQ(g_calcBusy, 0);
    EXPECT_FALSE(formulas.topLevelItem(0)->text(4).isEmpty());
    EXPECT_TRUE(formulas.topLevelItem(1)->text(1).isEmpty());
    EXPECT_EQ(g_calculator.GetIndexInfo(FORMULA_SYSTEM, 0)->params[0].values, before.params[0].values);
    const QString planned = Get<QLineEdit>("total", &dialog).text();
    EXPECT_EQ(planned, QString::number(ParamGrid(before.params).Count()));

    // 全部选中 and 全部取消 give the rows afresh, without the results.
    dialog.OnSelectAll();
    EXPECT_EQ(Get<QPushButton>("selectAll", &dialog).text(), "全部选中");
    EXPECT_TRUE(formulas.topLevelItem(0)->text(1).isEmpty());
    EXPECT_TRUE(formulas.topLevelItem(0)->text(4).isEmpty());
    EXPECT_EQ(formulas.topLevelItem(0)->checkState(0), Qt::Unchecked);

    // A system without parameters runs once but is not in the plan.
    g_calculator.GetIndexInfo(FORMULA_SYSTEM, 1)->params.clear();
    formulas.topLevelItem(0)->setCheckState(0, Qt::Checked);
    formulas.topLevelItem(1)->setCheckState(0, Qt::Checked);
    dialog.OnOK();
    EXPECT_EQ(Get<QLineEdit>("total", &dialog).text(), planned);
    EXPECT_FALSE(formulas.topLevelItem(1)->text(1).isEmpty());
    EXPECT_TRUE(formulas.topLevelItem(1)->text(4).isEmpty());
}
