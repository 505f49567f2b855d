#include "journeys/terminal/journey.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/commands.h"
#include "terminal/quote_units/history/day_figures_unit.h"
#include "terminal/quote_units/intraday/zst_unit.h"
#include "terminal/quote_units/lists/tick_unit.h"
#include "terminal/quote_units/panels/hq_unit.h"
#include "terminal/units/unit_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

using namespace std::chrono_literals;

namespace {

class IntradayJourney : public TerminalJourney {
protected:
    static CZstUnit& Chart(QWidget* window = nullptr) { return Get<CZstUnit>("ZST_UNIT", window); }
    static CTickUnit& Ticks(QWidget* window = nullptr) { return Get<CTickUnit>("TICK_UNIT", window); }
    static bool IsLoaded(QWidget* window = nullptr)
    {
        return Chart(window).Chart().Today().Count() > 0 && Ticks(window).Count() > 0;
    }

    QWidget& OpenHistoryDay()
    {
        Enter("600000");
        Enter("FXT");
        EXPECT_TRUE(Eventually([] { return g_commands.IsEnabled(CMD_HISTORY_DAY); }));
        Press(Qt::Key_Left);
        Press(Qt::Key_Left);
        Press(Qt::Key_Return);
        QWidget& window = Get("historyDay");
        ShowAndActivate(window);
        EXPECT_TRUE(Eventually([&] { return IsLoaded(&window); }));
        return window;
    }
};

TEST_F(IntradayJourney, ChartAndTicksAdvanceTogether)
{
    Enter("600000");
    Enter("FST");
    ASSERT_TRUE(Eventually([] { return IsLoaded(); }));
    const int minutes = Chart().Chart().Today().Count();
    Clock::Advance(2min);
    ASSERT_TRUE(Eventually([&] {
        static_cast<CUnitView*>(g_viewRegistry.ActiveView())->RefreshQuotes();
        return Ticks().Row(Ticks().LastShown())[0].text == "10:32";
    }));
    EXPECT_EQ(Chart().Chart().Today().Count(), minutes + 2);
    EXPECT_FLOAT_EQ(Ticks().Row(Ticks().LastShown())[1].text.toFloat(), Chart().Chart().Today().points.back().price);

    Press(Qt::Key_Slash);
    Press(Qt::Key_Down, Qt::ControlModifier);
    ASSERT_TRUE(Eventually([] { return Chart().Chart().days.front().Count() == 240; }));
    Screenshot(Frame(), "intraday_two_days");
    Press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(Eventually([] { return FindWidget("pie"); }));
}

TEST_F(IntradayJourney, PagingFastNeverShowsAnotherStocksPrices)
{
    Enter("600000");
    Enter("FST");
    for (int i = 0; i < 200; ++i) {
        Press(Qt::Key_PageDown);
        for (int turn = 0; turn < i % 5; ++turn)
            DeliverEvents();
        const stock_code_record& stock = *g_stockTable->GetRecord(Chart().Stock());
        const double last = Prices().QuoteOf(Prices().Get(stock.market, stock.Code())).day.close;
        if (const DaySeries& day = Chart().Chart().Today(); day.Count() > 0 && last > 0) {
            ASSERT_NEAR(day.points.back().price, last, last * 0.001) << stock.Code();
        }
        const CHqUnit& panel = Get<CHqUnit>("HQ_UNIT");
        ASSERT_EQ(panel.Stock(), Chart().Stock());
        ASSERT_EQ(Ticks().Stock(), Chart().Stock());
        if (const float shown = panel.Values().quote.last; shown > 0 && last > 0) {
            ASSERT_NEAR(shown, last, last * 0.001) << stock.Code();
        }
    }
}

TEST_F(IntradayJourney, TheHistoryDayStepsAndCyclesItsPanels)
{
    QWidget& window = OpenHistoryDay();
    EXPECT_TRUE(window.windowTitle().startsWith("浦发银行(600000) 2024年06月11日 星期二")) << window.windowTitle();
    Screenshot(window, "history_day");
    Press(Qt::Key_PageUp);
    EXPECT_LT(SendMsg(&Chart(&window), UM_GET_HISTORY_DATE), 20240611);
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_PageDown);
    EXPECT_EQ(SendMsg(&Ticks(&window), UM_GET_HISTORY_DATE), kTestDate);
    Press(Qt::Key_PageUp);

    for (const char* panel : {"FSB_UNIT", "MMP_UNIT", "HISK_UNIT", "TICK_UNIT"}) {
        Press(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_TRUE(FindWidget(panel, &window)) << panel;
    }
    Press(Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Eventually([&] { return Chart(&window).Chart().Today().Count() == 240; }));
    EXPECT_FLOAT_EQ(Get<CHiskUnit>("HISK_UNIT").Figures()[3].value.toFloat(),
                    Chart(&window).Chart().Today().points.back().price);

    QWidget& divider = Get("divider");
    QMouseEvent drag(QEvent::MouseMove, QPoint(-400, 9), divider.mapToGlobal(QPoint(-400, 9)), {}, Qt::LeftButton, {});
    QApplication::sendEvent(&divider, &drag);
    EXPECT_EQ(g_settings.fixedWidth, 300);

    Press(Qt::Key_Left);
    Screenshot(window, "history_day_figures");
    Press(Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible()) << "the first Esc only takes the crosshair away";
    Press(Qt::Key_Escape);
    EXPECT_FALSE(FindWindow("historyDay"));
}

TEST_F(IntradayJourney, TheHistoryDayExportsItsTicksAndNoOtherPanel)
{
    QWidget& window = OpenHistoryDay();
    const QString path = TestDirectory() + "day.txt";
    const auto exportText = [&] {
        const WhenShown dialog("数据导出", [&](QWidget& shown) {
            EXPECT_TRUE(Get<QLineEdit>("fileName", &shown).text().contains("20240611-600000"));
            Type("fileName", path, &shown);
            ClickButton("导出", &shown);
        });
        g_commands.Run(CMD_EXPORT_DATA, dynamic_cast<CommandTarget*>(&window));
    };
    Answer("导出成功", Button::Cancel);
    exportText();
    ASSERT_TRUE(Eventually(AllAnswered));
    const QStringList lines = ReadLines(path);
    EXPECT_EQ(lines.first().trimmed(), "20240611 浦发银行 (600000)");
    EXPECT_FALSE(lines.filter("09:30\t").isEmpty());

    ASSERT_TRUE(RemoveFile(path));
    ShowAndActivate(window);
    Press(Qt::Key_Plus, Qt::KeypadModifier);
    Answer("仅分时成交明细能导出文本数据!");
    exportText();
    EXPECT_FALSE(FileExists(path));
}

} // namespace
