#include "support/prompt_script.h"
#include "terminal/core/securities/ds_markets.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/settings/custom_layouts.h"
#include "terminal/core/settings/grid_tabs.h"
#include "terminal/core/settings/info_config.h"
#include "terminal/core/settings/settings_fixture.h"
#include "terminal/core/settings/stock_groups.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using SettingLists = SettingsFiles;

QByteArray BlockRecord(const QString& name)
{
    return ByteWriter().I32(0).Text(name, 10).Text("AB", 5).Take();
}

QByteArray TabRecord(const QString& caption, int command)
{
    return ByteWriter().U8(0).Text(caption, 13).I32(273).I32(command).I32(0).I32(0).I32(-1).I32(0).Take();
}

TEST_F(SettingLists, SectorsAreWholeRecordsUpToAHundred)
{
    PutUserFile("block.cfg", BlockRecord("银行").repeated(120));
    LoadBlockList();
    EXPECT_EQ(g_userBlocks.size(), 100u);

    PutUserFile("block.cfg", BlockRecord("银行") + "cut");
    LoadBlockList();
    EXPECT_TRUE(SaveBlockList());
    EXPECT_EQ(UserFile("block.cfg"), BlockRecord("银行"));
}

TEST_F(SettingLists, AFailedSaveOfTheSectorsIsReportedAndLosesNothing)
{
    PutUserFile("block.cfg", BlockRecord("银行"));
    g_userBlocks.resize(3);
    Answer("不能将板块配置文件存盘!");
    {
        const FullDisk full;
        EXPECT_FALSE(SaveBlockList());
    }
    EXPECT_EQ(PromptTexts().back(), "不能将板块配置文件存盘!\n文件超出了允许的大小");
    EXPECT_EQ(UserFile("block.cfg"), BlockRecord("银行"));
}

TEST_F(SettingLists, OnlyAMissingTabFileGivesTheBuiltInTabs)
{
    LoadGridTabs(true);
    EXPECT_EQ(g_gridTabs.size(), 11u);
    PutUserFile("hqtab.dat", TabRecord("甲", 1) + "x");
    LoadGridTabs(true);
    EXPECT_TRUE(g_gridTabs.empty());
}

TEST_F(SettingLists, AdditionalMarketTabsDoNotPileUp)
{
    PutHomeText("connect.cfg", "[Other]\nHasDS=1\n");
    PutUserFile("hqtab.dat", TabRecord("甲", 1));
    g_dsMarkets = {{.market = 31}, {.market = 47}};
    g_dsMarketGroups = {{"股指", {47}}, {"全部", {31, 47}}};
    LoadGridTabs(true);
    RelinkBlockTabs();
    EXPECT_EQ(UserFile("hqtab.dat"), TabRecord("甲", 1));

    LoadGridTabs(true);
    ASSERT_EQ(g_gridTabs.size(), 3u);
    const auto fields = [](grid_tab_entry t) { return std::array{t.command, t.menuKind, t.opensMenu, t.listKind}; };
    EXPECT_THAT(fields(g_gridTabs[1]), ElementsAre(9301, 0, 0, 0));
    EXPECT_THAT(fields(g_gridTabs[2]), ElementsAre(455, -5, 1, 1));
    LoadGridTabs(false);
    EXPECT_EQ(g_gridTabs.size(), 1u);
}

TEST_F(SettingLists, SectorTabsFollowTheirSectorsByName)
{
    PutUserFile("block.cfg", BlockRecord("新名") + BlockRecord("Tech"));
    PutUserFile("hqtab.dat", TabRecord("旧名", 33896) + TabRecord("TECH", 33995) + TabRecord("已删", 33897) +
                                 TabRecord("Tech", 32851));
    LoadBlockList();
    LoadGridTabs(false);
    RenameBlockTab(0, "新名");
    EXPECT_EQ(UserFile("hqtab.dat"), TabRecord("新名", 33896) + TabRecord("TECH", 33897) + TabRecord("已删", 33995) +
                                         TabRecord("Tech", 32851));
}

TEST_F(SettingLists, LayoutsAreOrderedByANumberOfTheirOwn)
{
    PutUserText("pad/a.sp", "[DEAFULTGP]\nName=看盘\nCmdNum=12\n");
    PutUserText("pad/b.SP", "[DEAFULTGP]\nCmdNum=12\n");
    PutUserText("pad/c.sp", "\x01garbage");
    PutUserText("pad/d.sp", "[DEAFULTGP]\nCmdNum=501\n"); // a function's shortcut
    PutUserText("pad/.sp", "");
    LoadCustomLayouts();
    EXPECT_THAT(g_customLayouts, ElementsAre(FieldsAre("b", "b", ".001", 2000, 1), FieldsAre("c", "c", ".002", 2001, 2),
                                             FieldsAre("a", "看盘", ".012", 2002, 12)));
    EXPECT_EQ(FindCustomLayout("看盘"), 2);
    EXPECT_EQ(FindCustomLayout("B"), std::nullopt);
    EXPECT_EQ(NextFreeLayoutCmdNum(), 3);
    EXPECT_EQ(FormatThreeDigits(1000), "");
}

TEST_F(SettingLists, GroupsThatNameAParentCreateIt)
{
    PutUserText("vora.cfg", "[GROUP]\nNum=4\nName01=甲\nName02=乙\nName03=父\n"
                            "[GROUP01]\nParentName=父\nGroupAttribute=3\nBENCRYPTED=1\nNum=2\nName01=一\nTitle02=题\n"
                            "[GROUP03]\nType=1\n[GROUP04]\nParentName=父\nGroupAttribute=5\n");
    LoadStockGroups();
    EXPECT_TRUE(g_stockGroups.empty());

    PutHomeText("connect.cfg", "[Other]\nVora=1\n");
    LoadStockGroups();
    std::vector<std::tuple<QString, int, int, int>> groups;
    groups.reserve(g_stockGroups.size());
    for (const user_group& group : g_stockGroups)
        groups.emplace_back(group.name, group.number, group.parent, group.attribute);
    ASSERT_THAT(groups, ElementsAre(FieldsAre("父", 0, -1, 3), FieldsAre("甲", 1, 0, 3), FieldsAre("乙", 2, -1, 0),
                                    FieldsAre("父", 3, -1, 0), FieldsAre("未知", 4, 0, 5)));
    EXPECT_THAT(g_stockGroups[0].children, ElementsAre(1, 4));
    EXPECT_THAT(g_stockGroups[1].items, ElementsAre(FieldsAre("一", "一", 0), FieldsAre("未知", "题", 0)));
    EXPECT_TRUE(g_stockGroups[1].encrypted);

    PutUserText("vora.cfg", "[GROUP]\nNum=2000000000\n[GROUP01]\nNum=2000000000\n");
    LoadStockGroups();
    EXPECT_EQ(g_stockGroups.size(), 100u);
}

TEST_F(SettingLists, InformationTreesHideWhatTheUserMayNotOpen)
{
    PutUserText("kqvinfo.ini",
                "[company]\ncompany_num=70000\ncompanyid_01=7\ncompanystr_01=甲\n[infotree_2]\nnode_num=3\n"
                "nodestr_01=一\nnodeqx_02=3\nnoderid_03=9\nnodeurl_03=u\nnodefile_03=f\nnodeqx_03=2\n");
    LoadInfoCompanies();
    ASSERT_EQ(g_infoCompanies.size(), 30u);
    EXPECT_THAT(g_infoCompanies[0], FieldsAre(7, "甲"));
    EXPECT_THAT(g_infoBranches, ElementsAre(FieldsAre(0, "***")));
    EXPECT_THAT(LoadInfoTreeNodes(2, 2), ElementsAre(FieldsAre(0, "一", "", "", 1), FieldsAre(9, "****", "u", "f", 2)));
}

TEST_F(SettingLists, TheSecondWebListNeedsTheFirst)
{
    const QString second = "[Other]\nWebPageNum2=1\nWebPageStr201=乙\nWebPageURL201=http://b\n";
    PutHomeText("connect.cfg", second + "WebPageNum=35\n");
    LoadWebPageLists();
    EXPECT_EQ(g_webPageLists[0].pages.size(), 20u);
    EXPECT_THAT(g_webPageLists[1], FieldsAre("券商网", ElementsAre(FieldsAre("乙", "http://b"))));

    PutHomeText("connect.cfg", second);
    LoadWebPageLists();
    EXPECT_TRUE(g_webPageLists[1].pages.empty());
}

TEST_F(SettingLists, RecentSearchesAreWholeRecords)
{
    PutUserFile("recentsearch.dat", ByteWriter().Text("重组", 297).Bytes(QByteArray(303, 'x')).Take());
    EXPECT_EQ(LoadRecentSearches(), QStringList({"重组", QString(297, 'x')}));
}

} // namespace
