#include "libs/skin/gdi_util.h"
#include "recording_view.h"
#include "support/prompt_script.h"
#include "support/terminal/securities.h"
#include "support/ui.h"
#include "terminal/controls/tabs/tab_bar.h"
#include "terminal/controls/tabs/tab_set_page.h"
#include "terminal/controls/tabs/tab_strip.h"
#include "terminal/controls/tips/tool_tip.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/settings/stock_groups.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/workspace/view_registry.h"

#include <QListWidget>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTest>
#include <QTreeWidget>

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

class TabBarTest : public testing::Test {
protected:
    TabBarTest()
    {
        bar.AddItem({"Ａ股", 1});
        bar.AddItem({"中小", 2});
        bar.AddItem({.text = "自选", .command = 3, .repeats = true});
        bar.AddItem({.text = "地区", .menu = ListMenu(grid_tab_entry::kRegionMenu)});
        bar.resize(400, 18);
        bar.show();
        QObject::connect(&bar, &CTabBar::Activated, [this](int command) { commands.push_back(command); });
    }
    void ClickAt(int x) { QTest::mouseClick(&bar, Qt::LeftButton, {}, {x, 9}); }
    void ClickTab(int index) { ClickAt(bar.ItemRect(index).center().x()); }

    CTabBar bar;
    std::vector<int> commands;
};

TEST_F(TabBarTest, TheCurrentTabActsAgainOnlyWhenItRepeats)
{
    for (const int index : {0, 1, 1, 2, 2})
        ClickTab(index);
    ClickAt(399);
    EXPECT_THAT(commands, ElementsAre(2, 3, 3));
    bar.SetCurSel(-1);
    EXPECT_EQ(bar.GetCurSel(), 2);
    bar.SetCurSel(9);
    EXPECT_EQ(bar.GetCurSel(), 3);
}

TEST_F(TabBarTest, PagesWithArrowsWhenNarrowAndKeepsItsWidths)
{
    const int needed = bar.NeededWidth();
    bar.resize(needed - 1, 18);
    EXPECT_EQ(bar.ItemRect(0).left(), 26);
    for (int i = 0; i < 3; ++i)
        ClickAt(20);
    EXPECT_EQ(bar.ItemRect(1).left(), 26);
    ClickAt(5);
    EXPECT_EQ(bar.ItemRect(0).left(), 26);
    ClickAt(20);
    bar.resize(needed, 18);
    EXPECT_EQ(bar.ItemRect(0).left(), 0);
    EXPECT_EQ(bar.NeededWidth(), needed);
    EXPECT_THAT(commands, IsEmpty());
}

TEST_F(TabBarTest, AMenuTabOffersItsListInColumnsAndDoesNotStayCurrent)
{
    ClickTab(3);
    auto& columns = Get<QListWidget>("menuColumns");
    Screenshot(*columns.window(), "tab_menu");
    EXPECT_EQ(columns.visualItemRect(columns.item(18)).top(), columns.visualItemRect(columns.item(0)).top());
    columns.setCurrentRow(0);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Return})
        QTest::keyClick(columns.window()->windowHandle(), key);
    DeliverEvents();
    EXPECT_THAT(commands, ElementsAre(9123 + 19));
    EXPECT_EQ(bar.GetCurSel(), 0);
    EXPECT_FALSE(FindWindow("tabMenu"));

    bar.InsertItem(0, {.text = "少", .menu = [] { return std::vector<ListEntry>{{"一", 71}, {"二", 72}}; }});
    ClickTab(0);
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Return})
        QTest::keyClick(FindWindow("tabMenu"), key);
    DeliverEvents();
    EXPECT_EQ(commands.back(), 72);
}

// The user's sectors before he has made any.
TEST_F(TabBarTest, AMenuTabWithAnEmptyListSaysSoAndChoosesNothing)
{
    bar.AddItem({.text = "自定", .menu = [] { return std::vector<ListEntry>(); }});
    ClickTab(4);
    QWidget* menu = FindWindow("tabMenu");
    ASSERT_TRUE(menu);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), "无");
    EXPECT_FALSE(actions[0]->isEnabled());
    QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    DeliverEvents();
    EXPECT_THAT(commands, IsEmpty());
    EXPECT_EQ(bar.GetCurSel(), 0);
}

TEST_F(TabBarTest, ATabWithoutACommandOnlyBecomesCurrent)
{
    bar.InsertItem(0, {.text = "全部"});
    ClickTab(0);
    EXPECT_EQ(bar.GetCurSel(), 0);
    EXPECT_THAT(commands, IsEmpty());
}

// Only a tab with a tip takes the hover; the tip waits half a second and keeps within 500 pixels.
TEST(TabBar, TheCurrentCellIsLightenedInBandsAndMoreUnderTheMouseOfATippedTab)
{
    const TabBarColors colors{.selectedTab{128, 0, 0}, .tab{128, 128, 128}};
    for (const auto style : {CTabBar::Style::Cells, CTabBar::Style::EqualCells}) {
        CTabBar bar(nullptr, style);
        bar.SetColors(colors);
        bar.AddItem({"Ａ股", 1});
        bar.AddItem({.text = "中小", .command = 2, .tip = "中小企业板"});
        bar.resize(300, 20);
        bar.show();
        EXPECT_EQ(bar.ItemRect(0).left(), 1);
        const auto pixel = [&](int tab, int y) {
            return bar.grab().toImage().pixelColor(bar.ItemRect(tab).left() + 2, y);
        };
        const auto lightened = [&](int amount) { return CGdiUtil::LightenColor(amount, colors.selectedTab); };
        const auto hover = [&](int tab) { QTest::mouseMove(&bar, bar.ItemRect(tab).center()); };
        const auto bands = [&](int tab) { return std::vector{pixel(tab, 1), pixel(tab, 2), pixel(tab, 3)}; };

        bar.SetCurSel(0);
        hover(0); // no tip
        EXPECT_THAT(bands(0), ElementsAre(lightened(75), lightened(50), lightened(25)));
        EXPECT_EQ(pixel(0, 17), colors.selectedTab);
        bar.SetCurSel(1);
        hover(1);
        EXPECT_THAT(bands(1), ElementsAre(lightened(145), lightened(120), lightened(95)));
        EXPECT_EQ(pixel(1, 17), lightened(70));

        auto& tip = *bar.findChild<CMyToolTipCtrl*>();
        EXPECT_EQ(tip.Body(), "中小企业板");
        EXPECT_EQ(tip.Delay(TipDelay::Initial), std::chrono::milliseconds(500));
        EXPECT_EQ(tip.MaxTipWidth(), 500);
        hover(0);
        EXPECT_EQ(tip.Body(), "中小企业板") << "the hover stays on the tab with a tip";
    }
}

TEST(TabBar, TrapezoidsAreBoldAndTheOtherStylesFollowTheListsWeight)
{
    const QScopedValueRollback settings(g_settings);
    using enum CTabBar::Style;
    const std::tuple<CTabBar::Style, int, bool> cases[] = {
        {Trapezoid, QFont::Normal, true}, {Trapezoid, QFont::Bold, true},  {Cells, QFont::Normal, false},
        {EqualCells, QFont::Bold, true},  {Slanted, QFont::Normal, false},
    };
    for (const auto& [style, weight, bold] : cases) {
        g_settings.reportFont.weight = weight;
        EXPECT_EQ(CTabBar(nullptr, style).TabFont().bold(), bold) << int(style) << ' ' << weight;
    }
}

using ListMenus = SecuritiesTest;

TEST_F(ListMenus, GroupsGiveTheirMarketsItemsAndMembers)
{
    FillDsMarkets();
    g_dsMarketGroups = {{"期货", {47, 5}}};
    const QScopedValueRollback groups(
        g_stockGroups, {{.name = "父", .children = {1}}, {.name = "子", .items = {{"甲"}, {"乙"}}, .isCurrent = true}});
    EXPECT_THAT(GetListEntries(-4), ElementsAre(FieldsAre(testing::_, 9300 + FindDsMarketIndex(47), false)));
    EXPECT_THAT(GetListEntries(-101), ElementsAre(FieldsAre("甲", 12018, false), FieldsAre("乙", 12019, false)));
    EXPECT_THAT(GetListEntries(-200), ElementsAre(FieldsAre("子", 7102, true)));
    for (const int unknown : {-5, -102, -202, 99})
        EXPECT_THAT(GetListEntries(unknown), IsEmpty());
}

TEST(TabStrip, PagesByScreensAndReportsOnlyTheUsersChanges)
{
    for (const auto side : {CSkinTabStrip::Side::Top, CSkinTabStrip::Side::Left}) {
        CSkinTabStrip strip(side);
        std::vector<strip_tab_change> changes;
        QObject::connect(&strip, &CSkinTabStrip::TabChanged, [&](auto change) { changes.push_back(change); });
        for (int i = 0; i < 6; ++i)
            strip.AddTab(-1, 10 + i, QString("表") + QChar(u'Ａ' + i));
        EXPECT_FALSE(strip.AddTab(-1, 12, "重"));
        const bool row = side == CSkinTabStrip::Side::Top;
        const int step = row ? 51 : 23;
        const auto setLength = [&](int length) { strip.resize(row ? QSize(length, 22) : QSize(90, length)); };
        const auto arrows = [&] {
            return std::pair(!!FindWidget("Backward", &strip), !!FindWidget("Forward", &strip));
        };

        setLength(6 * step + 1);
        strip.show();
        EXPECT_EQ(arrows(), std::pair(false, false));
        setLength(2 * step + 41);
        EXPECT_EQ(arrows(), std::pair(false, true));
        ClickButton("表Ａ", &strip);
        Click("Forward", &strip);
        EXPECT_EQ(arrows(), std::pair(true, true));
        ClickButton("表Ｄ", &strip);
        Click("Forward", &strip);
        strip.SetCurTab(strip.IndexOf(11));
        EXPECT_EQ(arrows(), std::pair(true, false));
        EXPECT_THAT(changes, ElementsAre(FieldsAre(0, 10, 3, 13)));

        strip.AddTab(0, 9, "前");
        EXPECT_EQ(strip.GetCurId(), 11);
        strip.RemoveAllTabs();
        EXPECT_EQ(strip.GetCurTab(), -1);
        EXPECT_EQ(arrows(), std::pair(false, false));
    }
}

class TabSetPageTest : public SecuritiesTest {
protected:
    ~TabSetPageTest() override
    {
        g_viewRegistry.RemoveAll();
        g_gridTabs = GetDefaultGridTabs();
    }

    // Puts the first region in front, moves it down, and removes "Ａ股".
    static void EditThen(const QString& button)
    {
        const WhenShown sheet("设置", [&](QWidget& dialog) {
            auto& catalogue = Get<QTreeWidget>("tabCatalogue");
            auto& list = Get<QListWidget>("tabList");
            QTreeWidgetItem* regions = catalogue.topLevelItem(7);
            list.setCurrentRow(0);
            for (QTreeWidgetItem* item : {catalogue.topLevelItem(0), regions, regions->child(0), regions->child(0)}) {
                catalogue.setCurrentItem(item);
                ClickButton("添加 >");
            }
            list.setCurrentRow(0);
            ClickButton("上移");
            ClickButton("下移");
            list.setCurrentRow(0);
            ClickButton("< 移去");
            Screenshot(dialog, "tab_set_page");
            ClickButton(button);
        });
        RunOptionSheet("设置", {new CTabSetPage});
    }
};

TEST_F(TabSetPageTest, OkSavesAndTellsTheGridsAndCancelChangesNothing)
{
    g_viewRegistry.AddViewType(kGridView, [] { return new RecordingView; });
    const auto* grid = static_cast<RecordingView*>(g_viewRegistry.AddView(kGridView));
    g_gridTabs.push_back({.kind = GridTabKind::AdditionalMarket, .command = 9300});
    const auto before = g_gridTabs;

    EditThen("取消");
    EXPECT_EQ(g_gridTabs, before);
    EXPECT_THAT(grid->messages, IsEmpty());

    EditThen("确定");
    EXPECT_THAT(grid->messages, ElementsAre(FieldsAre(UM_GRID_TABS_CHANGED, 0, 0)));
    LoadGridTabs(false);
    ASSERT_EQ(g_gridTabs.size(), 11u);
    EXPECT_EQ(g_gridTabs[0].caption.Text(), RegionNames()[0]);
    EXPECT_EQ(int(g_gridTabs[0].command), 9123);
    EXPECT_EQ(g_gridTabs[1].caption.Text(), "中小");

    const auto saved = g_gridTabs;
    {
        const FullDisk disk;
        Answer("不能将分类标签设置存盘!");
        EditThen("确定");
    }
    EXPECT_EQ(g_gridTabs, saved);
}
