// The K-line chart through the main frame, by what the user types.
#include "journeys/terminal/journey.h"
#include "platform/format.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/cost/cost_unit.h"
#include "terminal/kline/fxt_unit.h"
#include "terminal/kline/paint/price_painter.h"
#include "terminal/kline/series/bar_info.h"
#include "terminal/views/analysis_pages.h"

#include <QListWidget>
#include <QTest>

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

TEST_F(KLineJourney, ADrawnSegmentStaysOnItsBarsThroughZoomAndRestartUntilItIsDeleted)
{
    const auto dateAt = [](int x) { return Chart().series.Bars()[Chart().window.BarAtX(x)].date; };
    Open("600839");
    const std::array dates{dateAt(500), dateAt(700)};
    Press(Qt::Key_F12, Qt::AltModifier);
    ClickButton("两点线段", FindWindow("画线工具"));
    Screenshot(*FindWindow("画线工具"), "drawing_tools");
    QTest::mousePress(&Get("FXT_UNIT"), Qt::LeftButton, {}, {500, 200});
    QTest::mouseRelease(&Get("FXT_UNIT"), Qt::LeftButton, {}, {700, 120});
    Frame().activateWindow();
    Press(Qt::Key_Up);

    Restart();
    Open("600839");
    ASSERT_EQ(g_drawnLines.size(), 1u);
    const LinePlane plane(Chart(), 0);
    const QPoint p0 = plane.GetDrawnPointXY(g_drawnLines[0], 0).value();
    const QPoint p1 = plane.GetDrawnPointXY(g_drawnLines[0], 1).value();
    EXPECT_EQ((std::array{dateAt(p0.x()), dateAt(p1.x())}), dates);
    QTest::mouseClick(&Get("FXT_UNIT"), Qt::LeftButton, {}, (p0 + p1) / 2);
    Press(Qt::Key_Delete);
    EXPECT_TRUE(g_drawnLines.empty());
    EXPECT_EQ(Chart().panes.Count(), 3);

    Answer("是否换成百分比坐标 ?", Button::Yes);
    g_commands.Run(CMD_AUTO_OVERLAY_INDEX);
    g_commands.Run(DT_SEGMENT);
    Answer("在叠加股票时不能画线!");
    QTest::mouseClick(&Get("FXT_UNIT"), Qt::LeftButton, {}, p0);
}

TEST_F(KLineJourney, TheCostPanelFollowsTheCursor)
{
    const auto expectFiguresOf = [](int bar) {
        const int date = Chart().series.Dates()[bar];
        const QStringList figures = Get<CCbUnit>("CB_UNIT").Figures();
        EXPECT_EQ(figures.value(0),
                  Format("成本分布,日期: %04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100));
        return figures.value(1);
    };
    Open("600839");
    const auto tab =
        std::ranges::find(kSideTabs, UnitType::CB_UNIT, [](const SideTab& side) { return side.unit.type; });
    ASSERT_TRUE(g_commands.Run(CMD_FIRST_SIDE_TAB + int(tab - kSideTabs.begin())));
    ASSERT_TRUE(Shows(KLINE_PERIOD::Day));
    const QString newest = expectFiguresOf(Chart().window.Last());
    EXPECT_TRUE(newest.startsWith("获利比例:"));
    for (int presses = 0; presses < 5; ++presses)
        Press(Qt::Key_Left);
    EXPECT_LT(Chart().crosshair.bar, Chart().window.Last());
    EXPECT_NE(expectFiguresOf(Chart().crosshair.bar), newest);

    CCbUnit& panel = Get<CCbUnit>("CB_UNIT");
    for (const int mode : {0, 1, 2}) {
        QTest::mouseClick(&panel, Qt::LeftButton, {}, {panel.width() - 76 + 20 * mode, 10});
        Screenshot(Frame(), Format("cost_mode_%d", mode));
    }
    // Squeezed, the code gives way to the buttons, of which the first stands 84 pixels from the right, and the
    // figures end before the edge, where no room is left for their ink.
    const auto inkOf = [](const QImage& picture, ColorSlot slot, const QRect& area) {
        constexpr int kNear = 64; // the smoothed edges of the digits
        const QColor color = SchemeColor(slot);
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                ink += std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
                           std::abs(pixel.blue() - color.blue()) <
                       kNear;
            }
        return ink;
    };
    for (const int width : {110, 90}) {
        panel.resize(width, panel.height());
        const QImage squeezed = panel.grab().toImage();
        EXPECT_EQ(inkOf(squeezed, ColorSlot::Title, QRect(QPoint(width - 84 - 2, 0), QPoint(width - 1, 19))), 0);
        const QRect edge(QPoint(width - 4, panel.height() - 60), QPoint(width - 1, panel.height() - 1));
        EXPECT_EQ(inkOf(squeezed, ColorSlot::ChartText, edge), 0) << width;
        EXPECT_TRUE(panel.LegendRect().isEmpty() || panel.rect().contains(panel.LegendRect())) << width;
    }
    // Squeezed in height, the legend of the series leaves the chips in sight.
    panel.resize(200, 600);
    ASSERT_FALSE(panel.LegendRect().isEmpty());
    for (const int height : {320, 240, 160}) {
        panel.resize(200, height);
        const QRect legend = panel.LegendRect();
        EXPECT_TRUE(legend.isEmpty() || legend.top() > height / 3) << height;
    }

    const WhenShown settings("成本分布设置", [](QWidget& dialog) {
        Type("days", "1000");
        Answer("请输入一个在 5 和 500 之间的整数。");
        ClickButton("加入", &dialog);
        Type("days", "250");
        Answer("每种类型最多只能有6个!");
        ClickButton("加入", &dialog);
        EXPECT_EQ(Get<QListWidget>("series", &dialog).count(), 6);
        Type("decay", "10");
        ClickButton("确定", &dialog);
    });
    const QStringList before = panel.Figures();
    QTest::mouseClick(&panel, Qt::LeftButton, {}, {panel.width() - 16, 10});
    EXPECT_EQ(panel.Figures().value(0), before[0]);
    EXPECT_NE(panel.Figures(), before);

    // Its prices have two decimals, a share's and a fund's alike, though the fund trades in three.
    ShowAndActivate(Frame());
    const char* price = R"([0-9]+\.[0-9]{2})";
    for (const char* code : {"600839", "510050"}) {
        Open(code);
        const QStringList figures = panel.Figures();
        ASSERT_EQ(figures.size(), 6) << code;
        const std::string shown = figures.mid(2).join('|').toStdString();
        const QString expected = QString("%1处获利盘:.*\\|平均成本:  %1元\\|90%成本%1-%1集中.*\\|70%成本%1-%1集中.*");
        EXPECT_THAT(shown, testing::MatchesRegex(expected.arg(price).toStdString())) << code;
    }
}

} // namespace
