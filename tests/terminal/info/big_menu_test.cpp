#include "terminal/info/big_menu_view.h"

#include "libs/skin/skin_scroll_bar.h"
#include "support/terminal/securities.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/info/big_menu_actions.h"
#include "terminal/workspace/commands.h"

#include <QTest>

using namespace testing;

void PrintTo(const menu_entry& entry, std::ostream* out)
{
    *out << entry.text.toStdString() << " (" << entry.action << ", " << entry.value << ")";
}

namespace {

std::vector<int> Values(const std::vector<menu_entry>& entries)
{
    std::vector<int> values;
    for (const menu_entry& entry : entries)
        values.push_back(entry.value);
    return values;
}

menu_offer OfferOf(std::function<bool(int)> runs)
{
    return {.runs = std::move(runs), .sectorsInList = false, .sectorsAsCharts = false};
}

} // namespace

TEST(BigMenuPages, OnlyItemsThatLeadSomewhereShowAndAreNumberedAsTheyShow)
{
    // The system tools, with everything but the settings and the help.
    const auto page = BuildMenuPage(10, OfferOf([](int value) { return value == 4201 || value == 4215; }));
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0], (menu_entry{"1、系统设置", kMenuRunFunction, 4201}));
    EXPECT_EQ(page[1], (menu_entry{"2、帮助说明书", kMenuRunFunction, 4215}));

    // A page that leads nowhere is not offered either: here only the expert system's first item exists.
    const auto special = BuildMenuPage(9, OfferOf([](int value) { return value == 4107; }));
    ASSERT_EQ(special.size(), 1u);
    EXPECT_EQ(special[0], (menu_entry{"1、专家系统", 14, -1}));

    // From the tenth on, the number ends in a point.
    const auto all = BuildMenuPage(1, OfferOf([](int) { return true; }));
    ASSERT_EQ(all.size(), 19u);
    EXPECT_EQ(all[9].text, "10.上证红利指数");
    EXPECT_EQ(all[18].text, "19.沪深３００走势");
    EXPECT_EQ(PageTitle(0), "Korvane证券分析交易资讯系统");
}

TEST(BigMenuPages, TheInformationPageListsTheCategoriesAndTheExtrasThatAreOn)
{
    const auto runs = [](int) { return true; };
    menu_offer offer{.runs = runs, .extras = {kMenuWebsite}};
    // None but website information: one item, which stands for it.
    auto page = BuildMenuPage(kMenuInfoPage, offer);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0], (menu_entry{"1、网站资讯", kMenuRunFunction, kMenuFirstInfoItem}));

    // Nineteen categories and three extras stop at twenty rows.
    for (int i = 0; i < 19; ++i)
        offer.categories << QString("类别%1").arg(i + 1);
    offer.extras = {kMenuFinanceTree, kMenuWebsite, kMenuExternal};
    page = BuildMenuPage(kMenuInfoPage, offer);
    ASSERT_EQ(page.size(), size_t(kMaxInfoMenuRows));
    EXPECT_EQ(page[0].text, "1、类别1");
    EXPECT_EQ(page[19], (menu_entry{"20.财经资讯树", kMenuRunFunction, kMenuFirstInfoItem + 19}));

    // No categories and no extras: the main page leaves the information system out.
    EXPECT_THAT(Values(BuildMenuPage(0, OfferOf([](int value) { return value == 4001; }))), ElementsAre(4001));
}

TEST(BigMenuPages, TheIndicatorPageNamesTheOftenUsedIndicatorsInTwentyBytes)
{
    menu_offer offer{.runs = [](int) { return true; }, .indicators = {"MACD平滑异同平均", "KDJ随机指标很长很长的说明"}};
    const auto page = BuildMenuPage(kMenuIndicatorPage, offer);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0], (menu_entry{"1、MACD平滑异同平均", kMenuRunFunction, 3401}));
    EXPECT_EQ(page[1], (menu_entry{"2、KDJ随机指标很长很长", kMenuRunFunction, 3402}));
    // The period page leads to it only while it has an item.
    EXPECT_EQ(BuildMenuPage(kMenuPeriodPage, offer).size(), 12u);
    EXPECT_TRUE(BuildMenuPage(kMenuPeriodPage, {.runs = [](int) { return true; }}).empty());
}

TEST(BigMenuBackStack, KeepsTenPagesAndForgetsDeeperOnes)
{
    MenuBackStack stack;
    for (int page = 0; page < 11; ++page)
        stack.Push(page, page + 100);
    EXPECT_EQ(stack.Size(), 10);
    for (int page = 9; page >= 0; --page)
        EXPECT_EQ(stack.Pop(), std::pair(page, page + 100));
    EXPECT_FALSE(stack.Pop());
}

TEST(BigMenuKeys, MoveTheSelectionThroughTwoColumnsOfThirteen)
{
    struct Case {
        int key, selection, count;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {Qt::Key_Down, 13, 14, 0},
        {Qt::Key_Up, 0, 14, 13},
        {Qt::Key_Right, 0, 14, 13},
        {Qt::Key_Right, 1, 14, std::nullopt},
        {Qt::Key_Right, 2, 16, 15},
        {Qt::Key_Right, 2, 15, std::nullopt},
        {Qt::Key_Left, 13, 14, 0},
        {Qt::Key_Left, 12, 14, std::nullopt},
        {Qt::Key_Right, 3, 12, std::nullopt},
        {Qt::Key_Home, 3, 12, std::nullopt},
        {Qt::Key_Down, 0, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveMenuSelection(c.key, c.selection, c.count), c.expected)
            << c.key << " from " << c.selection << " of " << c.count;
}

TEST(BigMenuKeys, MoveTheSectorSelectionPageByPage)
{
    // Three columns, two rows: pages of six, and 14 names leave two on the last page.
    const sector_grid grid{.count = 14, .columns = 3, .rows = 2};
    ASSERT_EQ(grid.Pages(), 3);
    struct Case {
        int key, selection;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {Qt::Key_PageDown, 1, 7},
        {Qt::Key_PageDown, 8, 13},
        {Qt::Key_PageDown, 12, std::nullopt},
        {Qt::Key_PageUp, 7, 1},
        {Qt::Key_PageUp, 4, std::nullopt},
        {Qt::Key_Up, 4, 1},
        {Qt::Key_Up, 7, 4},
        {Qt::Key_Up, 1, std::nullopt},
        {Qt::Key_Down, 1, 4},
        {Qt::Key_Down, 4, 7},
        {Qt::Key_Down, 11, 13},
        {Qt::Key_Down, 13, std::nullopt},
        {Qt::Key_Right, 2, 0},
        {Qt::Key_Right, 0, 1},
        {Qt::Key_Right, 13, 12},
        {Qt::Key_Left, 12, 13},
        {Qt::Key_Left, 3, 5},
        {Qt::Key_Left, 5, 4},
        {Qt::Key_Space, 5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.Move(c.key, c.selection), c.expected) << c.key << " from " << c.selection;
}

namespace {

class BigMenuView : public SecuritiesTest {
protected:
    std::vector<int> ran;

    BigMenuView()
    {
        g_menuBackStack.Clear();
        for (const int id : {33031, 33032, 33030, 33000})
            g_commands.Add({.id = id, .text = QString::number(id), .action = {[this, id] { ran.push_back(id); }}});
    }
    ~BigMenuView() override { g_commands.Clear(); }

    static void Press(CBigMenuView& view, int key) { QTest::keyClick(&view, Qt::Key(key)); }
};

} // namespace

TEST_F(BigMenuView, EscGoesBackThroughThePagesWithTheirSelections)
{
    CBigMenuView view;
    view.resize(1000, 600);
    // Of the main page only the special functions and the exit are here.
    ASSERT_THAT(Values(view.MenuPanel().Entries()), ElementsAre(-1, 4001));
    Press(view, Qt::Key_Return);
    ASSERT_EQ(view.MenuPanel().Page(), 9);
    ASSERT_THAT(view.MenuPanel().Entries(), SizeIs(3)); // the expert system, selections and warnings
    Press(view, Qt::Key_Down);
    Press(view, Qt::Key_Return);
    ASSERT_EQ(view.MenuPanel().Page(), 15);
    Press(view, Qt::Key_Return);
    EXPECT_THAT(ran, ElementsAre(33030));
    // Running a function keeps no position, so Esc goes to the page before.
    EXPECT_EQ(view.MenuPanel().Page(), 15);
    Press(view, Qt::Key_Escape);
    EXPECT_EQ(view.MenuPanel().Page(), 9);
    EXPECT_EQ(view.MenuPanel().Selection(), 1);
    // A right click anywhere is Esc.
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(view.MenuPanel().Page(), 0);
    EXPECT_EQ(view.MenuPanel().Selection(), 0);
    EXPECT_EQ(g_menuBackStack.Size(), 0);
}

TEST_F(BigMenuView, AClickSelectsAndASecondClickOrADoubleClickRuns)
{
    CBigMenuView view;
    view.resize(1000, 600);
    Press(view, Qt::Key_Return);
    Press(view, Qt::Key_Return);
    ASSERT_EQ(view.MenuPanel().Page(), 14);
    ASSERT_THAT(view.MenuPanel().Entries(), SizeIs(2));
    const QPoint second = view.MenuPanel().ItemRect(1).center();
    QTest::mouseClick(&view, Qt::LeftButton, {}, second);
    EXPECT_EQ(view.MenuPanel().Selection(), 1);
    EXPECT_TRUE(ran.empty());
    QTest::mouseClick(&view, Qt::LeftButton, {}, second);
    EXPECT_THAT(ran, ElementsAre(33032));
    // A double click runs another item; on the selected one its first click has run it already.
    // As the window system gives a double click: a click, then the double click.
    const auto doubleClick = [&view](QPoint point) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, point);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, point);
    };
    const QPoint first = view.MenuPanel().ItemRect(0).center();
    doubleClick(first);
    EXPECT_THAT(ran, ElementsAre(33032, 33031));
    doubleClick(first);
    EXPECT_THAT(ran, ElementsAre(33032, 33031, 33031));
}

// Below the trading bar the view may be lower than a page at its smallest scale.
TEST_F(BigMenuView, ALowViewFollowsTheSelectedItem)
{
    CBigMenuView view;
    view.resize(853, 200);
    view.show();
    std::vector<menu_entry> entries;
    for (int i = 1; i <= 11; ++i)
        entries.push_back({QString("%1.功能").arg(i), kMenuRunFunction, i});
    view.MenuPanel().SetPage(9, entries, 0);
    const auto shown = [&view] {
        const QRect item = view.MenuPanel().ItemRect(view.MenuPanel().Selection());
        return item.top() >= 0 && item.bottom() < view.height() - 16;
    };
    for (int i = 0; i < 10; ++i) {
        Press(view, Qt::Key_Down);
        EXPECT_TRUE(shown()) << view.MenuPanel().Selection();
    }
    EXPECT_EQ(view.MenuPanel().ItemAt(view.MenuPanel().ItemRect(10).center()), 10);
    Press(view, Qt::Key_Down); // round to the first
    EXPECT_EQ(view.MenuPanel().Selection(), 0);
    EXPECT_TRUE(shown());
}

TEST_F(BigMenuView, TheSectorListPagesWithItsScrollBar)
{
    g_userBlocks.resize(1);
    g_userBlocks[0].name = QString("我的板块");
    CBigMenuView view;
    view.resize(700, 400);
    view.OnMenuAction(kMenuSectorCharts, -1);
    ASSERT_EQ(view.ActivePanel(), CBigMenuView::PanelKind::Sectors);
    CSectorPickPanel& panel = view.SectorPanel();
    ASSERT_EQ(int(panel.Names().size()), 1 + 32 + 52 + int(g_conceptSectors.size()));
    EXPECT_EQ(panel.GetSelectedCode(), 100);
    EXPECT_EQ(panel.Names()[1].code, 200);
    EXPECT_EQ(panel.Names()[33], (sector_name{IndustryNames()[0], 300}));
    EXPECT_EQ(panel.Grid().columns, 4);
    EXPECT_EQ(panel.Grid().rows, 10);
    EXPECT_TRUE(view.ScrollBar().isVisible() || !view.isVisible());
    EXPECT_EQ(view.ScrollBar().maximum(), panel.Grid().Pages() - 1);

    view.ScrollBar().setValue(2);
    EXPECT_EQ(panel.CurrentPage(), 2);
    EXPECT_EQ(panel.Selection(), 80);
    Press(view, Qt::Key_PageUp);
    EXPECT_EQ(panel.Selection(), 40);
    EXPECT_EQ(view.ScrollBar().value(), 1);

    // Esc goes back to the menu, and the scroll bar goes with the panel.
    g_menuBackStack.Push(2, 5);
    Press(view, Qt::Key_Escape);
    EXPECT_EQ(view.ActivePanel(), CBigMenuView::PanelKind::Menu);
    EXPECT_FALSE(view.ScrollBar().isVisible());
    g_userBlocks.clear();
}
