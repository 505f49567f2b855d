#include "support/terminal/bars.h"
#include "support/ui.h"
#include "terminal/tools/performance_chart.h"
#include "terminal/tools/trade_detail.h"

#include <QTest>
#include <QTreeWidget>

namespace {

using Key = PerformanceView::Key;
constexpr std::pair kZoomIn{Key::ZoomIn, false};

test_trade_record Trade(int stock, int kind, int day, float profit = 1, int quantity = 1000)
{
    test_trade_record trade{.stock = stock, .kind = int16_t(kind), .price = 10, .quantity = quantity};
    trade.SetTime({2024, uint8_t(1 + day / 28), uint8_t(1 + day % 28), 0, 0, 0});
    if (kind != TRADE_BUY) {
        trade.profit_pct = profit;
        trade.best_pct = profit + 2;
        trade.worst_pct = profit - 2;
    }
    return trade;
}

// One buy and one sale a day.
ChartTrades ClosingTrades(int count, int quantity = 1000)
{
    ChartTrades chart;
    for (int day = 0; day < count; ++day)
        chart.Add(std::vector{Trade(kShBank, TRADE_BUY, day), Trade(kShBank, TRADE_SELL, day, 1, quantity)});
    return chart;
}

} // namespace

TEST(PerformanceView, TheTotalsAddUpEveryClosingTradeOfADay)
{
    ChartTrades chart;
    chart.Add(std::vector{Trade(1, TRADE_BUY, 0), Trade(1, TRADE_BUY, 1), Trade(1, TRADE_SELL, 2, 5)});
    chart.Add(std::vector{Trade(2, TRADE_BUY, 1), Trade(2, TRADE_CLOSE_OUT, 2, -3)});
    const PerformanceView view(chart);
    ASSERT_EQ(view.Count(), 2);
    EXPECT_FLOAT_EQ(view.Trades()[1].before, 5);
    EXPECT_FLOAT_EQ(view.Trades()[1].after, 2);
    EXPECT_EQ(view.Trades()[0].turnover, 10000);

    // A trade comes with the buys of its position, oldest first.
    const auto first = view.TradesOf(0);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].kind, TRADE_BUY);
    EXPECT_EQ(first[2].kind, TRADE_SELL);
    const auto second = view.TradesOf(1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].stock, 2);
}

TEST(PerformanceView, KeysMoveTheCrosshairAndTheView)
{
    const struct {
        int trades;
        std::vector<std::pair<Key, bool>> keys;
        int first, visible, crosshair;
    } cases[] = {
        {1, {{Key::Right, false}, {Key::Right, false}, {Key::Left, false}}, 0, 60, 0},
        {61, {{Key::End, false}}, 1, 60, 59},
        {61, {{Key::Home, false}, {Key::Right, true}, {Key::Right, false}}, 1, 60, 59},
        {61, {{Key::Home, false}, {Key::Right, true}, {Key::Right, true}}, 1, 60, 59},
        {100, {{Key::End, false}, {Key::Left, true}, {Key::Left, true}}, 36, 60, 0},
        {4, {{Key::ZoomIn, false}, {Key::ZoomIn, false}}, 0, 40, -1},
        {100,
         {{Key::ZoomIn, false},
          {Key::ZoomIn, false},
          {Key::ZoomIn, false},
          {Key::ZoomIn, false},
          {Key::ZoomIn, false},
          {Key::ZoomIn, false}},
         30,
         6,
         -1},
        {30, {{Key::ZoomOut, false}}, 0, 30, -1},
        // A zoom that scrolls the crosshair's trade out of view leaves it on the nearest trade in view.
        {100, {{Key::Home, false}, {Key::ZoomIn, false}}, 0, 50, 0},
        {100, {kZoomIn, kZoomIn, kZoomIn, kZoomIn, kZoomIn, kZoomIn, {Key::Home, false}, kZoomIn}, 1, 6, 0},
        {100,
         {kZoomIn, kZoomIn, kZoomIn, kZoomIn, kZoomIn, kZoomIn, {Key::Home, false}, kZoomIn, {Key::Left, false}},
         0,
         6,
         0},
        {100, {{Key::Home, false}, {Key::Escape, false}}, 0, 60, -1},
    };
    for (const auto& c : cases) {
        PerformanceView view(ClosingTrades(c.trades));
        for (const auto& [key, ctrl] : c.keys)
            view.Press(key, ctrl);
        EXPECT_EQ(view.First(), c.first) << c.trades << " " << c.keys.size();
        EXPECT_EQ(view.Visible(), c.visible) << c.trades << " " << c.keys.size();
        EXPECT_EQ(view.Crosshair(), c.crosshair) << c.trades << " " << c.keys.size();
    }
}

TEST(PerformanceView, TheChartDrawsWithoutTurnoverAndEnterOpensTheTrade)
{
    CPerformanceChartDlg dialog(ClosingTrades(3, 0), nullptr);
    dialog.show();
    QPixmap picture(dialog.size());
    dialog.render(&picture);
    QTest::keyClick(&dialog.Chart(), Qt::Key_End);
    QTest::keyClick(&dialog.Chart(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(dialog.Chart().LastDetail());
    EXPECT_EQ(dialog.Chart().LastDetail()->List().topLevelItemCount(), 2);
    QTest::keyClick(&dialog.Chart(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Chart().View().CrosshairShown());
}

TEST(PerformanceView, TheTurnoverScaleHasEvenStepsAboveTheLargest)
{
    const struct {
        int64_t largest;
        QStringList labels;
    } cases[] = {
        {0, {"0", "1", "2", "3", "4"}},
        {282336, {"0", "10", "20", "30", "40"}},
        {1'000'000, {"0", "50", "100", "150", "200"}},
        {4000, {"0.0", "0.1", "0.2", "0.3", "0.4"}},
        {90'000'000, {"0", "2000", "4000", "6000", "8000"}},
    };
    for (const auto& [largest, labels] : cases) {
        const TurnoverAxis axis = MakeTurnoverAxis(largest);
        EXPECT_EQ(axis.labels, labels) << largest;
        EXPECT_EQ(axis.ceiling, std::llround(axis.labels[1].toDouble() * 5 * 10000)) << largest;
        EXPECT_GE(double(axis.ceiling), double(largest) * 1.1) << largest;
    }
}

TEST(PerformanceView, NoTextRunsIntoAnotherAndAmountsAreRounded)
{
    ChartTrades chart;
    for (int day = 0; day < 30; ++day) {
        test_trade_record sale = Trade(kShBank, TRADE_SELL, day, day % 2 ? 12 : -15, 34600);
        sale.price = 8.16F; // 282336 yuan, which a float times the quantity makes 282335.99
        chart.Add(std::vector{Trade(kShBank, TRADE_BUY, day), sale});
    }
    CPerformanceChartDlg dialog(chart, nullptr);
    for (const QSize size : {QSize(720, 500), QSize(560, 380), QSize(1200, 700)}) {
        dialog.resize(size);
        dialog.show();
        QPixmap picture(dialog.size());
        dialog.render(&picture);
        QTest::keyClick(&dialog.Chart(), Qt::Key_End);
        auto texts = dialog.Chart().Texts();
        const auto info = dialog.Chart().InfoTexts(dialog.Chart().View().Count() - 1);
        EXPECT_EQ(info.back().text, "成交额:282336元");
        texts.insert(texts.end(), info.begin(), info.begin() + 2); // those beside the key hints
        for (size_t a = 0; a < texts.size(); ++a) {
            EXPECT_GE(texts[a].rect.left(), 0) << texts[a].text.toStdString();
            for (size_t b = a + 1; b < texts.size(); ++b)
                EXPECT_FALSE(texts[a].rect.intersects(texts[b].rect))
                    << size.width() << ": " << texts[a].text.toStdString() << " / " << texts[b].text.toStdString();
        }
    }
}
