#include "journeys/terminal/journey.h"
#include "terminal/app/app_commands.h"
#include "terminal/info/big_menu_actions.h"
#include "terminal/info/big_menu_view.h"
#include "terminal/info/hexolt_view.h"
#include "terminal/kline/fxt_unit.h"

namespace {

class BigMenuJourney : public TerminalJourney {
protected:
    static CBigMenuView& Menu() { return dynamic_cast<CBigMenuView&>(*g_viewRegistry.ActiveView()); }

    static int PositionOf(const QString& label)
    {
        const auto& entries = Menu().MenuPanel().Entries();
        for (int i = 0; i < int(entries.size()); ++i)
            if (entries[size_t(i)].text.endsWith(label))
                return i;
        return -1;
    }

    // Moves the selection down to the item and presses Enter.
    static void ChooseItem(const QString& label)
    {
        const int position = PositionOf(label);
        ASSERT_GE(position, 0) << label.toStdString();
        while (Menu().MenuPanel().Selection() != position)
            Press(Qt::Key_Down);
        Press(Qt::Key_Return);
    }
};

} // namespace

TEST_F(BigMenuJourney, ZeroOpensTheMenuAndASectorChosenThereShowsInTheQuoteList)
{
    Enter("0");
    ASSERT_TRUE(Eventually([] { return ViewType() == kBigMenuView; }));
    EXPECT_EQ(Menu().MenuPanel().Entries()[1].text, "2、报价分析");
    Screenshot(Frame(), "big_menu");

    ChooseItem("报价分析");
    ASSERT_EQ(Menu().MenuPanel().Page(), 2);
    EXPECT_EQ(Menu().MenuPanel().Entries()[5].text, "6、板块股");
    ChooseItem("板块股");
    ASSERT_EQ(Menu().ActivePanel(), CBigMenuView::PanelKind::Sectors);
    Press(Qt::Key_Right);
    const sector_name sector = Menu().SectorPanel().Names()[1];
    Screenshot(Frame(), "big_menu_sectors");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([] { return ViewType() == kGridView; }));
    EXPECT_TRUE(Frame().windowTitle().contains(sector.name) ||
                g_viewRegistry.ActiveView()->windowTitle().contains(sector.name))
        << g_viewRegistry.ActiveView()->windowTitle().toStdString();

    // Back in the menu, Esc returns to the page that led to the sectors, with its selection.
    ShowViewByType(kBigMenuView);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Menu().ActivePanel(), CBigMenuView::PanelKind::Menu);
    EXPECT_EQ(Menu().MenuPanel().Page(), 2);
    EXPECT_EQ(Menu().MenuPanel().Selection(), 5);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Menu().MenuPanel().Page(), 0);
    EXPECT_EQ(Menu().MenuPanel().Selection(), 1);
}

TEST_F(BigMenuJourney, EveryItemThatShowsLeadsToAFunctionOfTheTerminal)
{
    Enter("0");
    ASSERT_TRUE(Eventually([] { return ViewType() == kBigMenuView; }));
    const menu_offer offer = CurrentMenuOffer();
    int functions = 0;
    for (int page = 0; page < kBigMenuPageCount; ++page)
        for (const menu_entry& entry : BuildMenuPage(page, offer))
            if (entry.action == kMenuRunFunction) {
                EXPECT_TRUE(MenuValueRuns(entry.value)) << page << " " << entry.text.toStdString();
                ++functions;
            }
    // The categories, the indicators, the index charts, the reports, the tools and the settings are all there.
    EXPECT_GT(functions, 120);

    // An indicator chosen after a period shows in the analysis view in that period.
    ChooseItem("技术分析");
    ChooseItem("周 线");
    ASSERT_EQ(Menu().MenuPanel().Page(), kMenuIndicatorPage);
    EXPECT_TRUE(Menu().MenuPanel().Entries()[0].text.startsWith("1、MACD"));
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([] { return ViewType() == kComView; }));
    const auto chart = [] { return &Get<CFxtUnit>("FXT_UNIT").Chart(); };
    EXPECT_TRUE(Eventually([&] { return chart()->series.Period() == KLINE_PERIOD::Week; }));
    const KLineChart& shown = *chart();
    EXPECT_EQ(shown.panes[shown.panes.Count() - 1].items[0]->Name(), "DMI");
    Screenshot(Frame(), "big_menu_indicator");
}

TEST_F(BigMenuJourney, DotNineTwentyShowsTheDistributionOfTodaysChanges)
{
    Enter(".920");
    ASSERT_TRUE(Eventually([] { return ViewType() == kHexoltView; }));
    auto& view = dynamic_cast<CHexoltView&>(*g_viewRegistry.ActiveView());
    EXPECT_EQ(view.windowTitle(), "高级行情功能");
    const change_distribution& counted = view.Distribution();
    EXPECT_GT(counted.Rising() + counted.Falling() + counted.counts[kUnchangedRange], 0);

    // A stock chosen in the keyboard spirit is marked there.
    Enter("600000");
    ASSERT_TRUE(Eventually([] { return CurrentCode() == "600000"; }));
    EXPECT_EQ(ViewType(), kHexoltView);
    EXPECT_TRUE(view.StockLine().startsWith("600000 ")) << view.StockLine().toStdString();
    Screenshot(Frame(), "advanced_quotes");
}

namespace {

class SimpleStartJourney : public TerminalJourney {
protected:
    SimpleStartJourney() : TerminalJourney(false) {}
};

} // namespace

TEST_F(SimpleStartJourney, TheReducedInterfaceStartsOnTheMenuWhichStaysOpen)
{
    const WhenShown dialog("connectDialog", [](QWidget&) {
        Click("simpleStyle");
        ClickButton("连接主站");
    });
    Start({});
    ASSERT_EQ(ViewType(), kBigMenuView);
    EXPECT_FALSE(g_commands.IsEnabled(CMD_CLOSE_VIEW));
    ChooseMenu("报价分析");
    ASSERT_EQ(ViewType(), kGridView);
    EXPECT_FALSE(g_commands.IsEnabled(CMD_CLOSE_VIEW));
}
