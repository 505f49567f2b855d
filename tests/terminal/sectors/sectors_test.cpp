#include "platform/files.h"
#include "platform/paths.h"
#include "support/environment.h"
#include "support/prompt_script.h"
#include "support/terminal/online.h"
#include "support/ui.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/settings/grid_tabs.h"
#include "terminal/sectors/batch_dialogs.h"
#include "terminal/sectors/sector_list.h"
#include "terminal/sectors/sector_page.h"
#include "terminal/sectors/set_operations.h"
#include "terminal/sectors/stock_sectors.h"

#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using testing::ElementsAre;

namespace {

class Sectors : public OnlineTest {
protected:
    const StockIndex m_bank = Index("600000");
    const StockIndex m_tv = Index("600839");
    const BlockId m_core = CreateSector({"核心", "HX"}, NameCheck::AllSectors).value();
};

} // namespace

TEST(SetOperations, KeepTheOrderOfTheirLists)
{
    using enum SetOperation;
    EXPECT_THAT(CombineStocks({1, 2}, {2, 3}, Union), ElementsAre(1, 2, 3));
    EXPECT_THAT(CombineStocks({1, 2}, {2, 3}, Difference), ElementsAre(1, 3));
    EXPECT_THAT(CombineStocks({1, 2, 3}, {3, 2, 3}, Intersection), ElementsAre(3, 2));
}

TEST_F(Sectors, ARenamedSectorIsOnDiskAtOnceAndNamesStayApart)
{
    SaveListAsBlock(StockList{m_bank}, m_core);
    ASSERT_TRUE(RenameSector(m_core, {"重点", "ZD"}, NameCheck::AllSectors));
    LoadBlockList();
    EXPECT_EQ(NamesOfSector(m_core).name, "重点");
    EXPECT_THAT(ReadBlockFile(m_core), ElementsAre(m_bank));

    const std::pair<SectorNames, const char*> refused[] = {
        {{"北京板块", "B"}, "存在同名的板块,"},
        {{"自选股", "B"}, "存在同名的板块,"},
        {{"别的", "zd"}, "存在同名的板块简称"},
        {{"别的", ".."}, "板块简称\"..\"不能用作存盘名"},
        {{"别的", ".DOT"}, "板块简称\".DOT\"不能用作存盘名:不能以\".\"开头"},
        {{"新能源汽车", "XNYQ"}, "板块名称\"新能源汽车\"太长:最多4个汉字或8个字母"}};
    for (const auto& [names, message] : refused) {
        Answer(message);
        EXPECT_FALSE(CreateSector(names, NameCheck::AllSectors));
    }
    EXPECT_THAT(ReadBlockFile(m_core), ElementsAre(m_bank));
    EXPECT_FALSE(FileExists(BlockFilePath(".DOT")));
    Answer("不能以\".\"开头");
    EXPECT_FALSE(RenameSector(m_core, {"重点", ".ZD"}, NameCheck::AllSectors));
}

namespace {

// A folder in which no file can be made, replaced or removed: for a user without the right to it, and for root, who
// has every right, by the file system's immutable flag.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(ResolvePath(path)), m_mode(QFile::permissions(m_path))
    {
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        SetImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        SetImmutable(false);
        QFile::setPermissions(m_path, m_mode);
    }
    Q_DISABLE_COPY_MOVE(ReadOnlyFolder)

    bool Holds() const
    {
        const QString probe = m_path + "/probe";
        const bool taken = QFile(probe).open(QIODevice::WriteOnly);
        QFile::remove(probe);
        return !taken;
    }

private:
    void SetImmutable(bool on) const
    {
        const int folder = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (folder >= 0 && ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(folder, FS_IOC_SETFLAGS, &flags);
        }
        if (folder >= 0)
            ::close(folder);
    }

    QString m_path;
    QFile::Permissions m_mode;
};

} // namespace

// Each message names the sector as the lists do, and says why; nothing changes.
TEST_F(Sectors, AFolderThatTakesNoChangeIsNamedWithTheSectorAndWhy)
{
    SaveListAsBlock(StockList{m_bank}, m_core);
    const ReadOnlyFolder folder(UserPath("blocknew"));
    if (!folder.Holds())
        GTEST_SKIP() << "this file system lets every change through";
    Answer("板块改名错误!\n板块\"核心\": 拒绝访问");
    EXPECT_FALSE(RenameSector(m_core, {"重点", "ZD"}, NameCheck::AllSectors));
    Answer("板块删除错误!\n板块\"核心\": 拒绝访问");
    EXPECT_FALSE(DeleteSector(m_core));
    Answer("不能创建板块文件!\n板块\"玫瑰\": 拒绝访问");
    EXPECT_FALSE(CreateSector({"玫瑰", "ROSE"}, NameCheck::AllSectors));
    LoadBlockList();
    EXPECT_THAT(SectorCaptions(), ElementsAre("自选股", "条件股", "核心"));
    EXPECT_THAT(ReadBlockFile(m_core), ElementsAre(m_bank));
}

TEST_F(Sectors, AKillAtAnyMomentOfARenameLeavesTheSectorWithItsMembers)
{
    SaveListAsBlock(StockList{m_bank}, m_core);
    const QString listPath = UserPath("block.cfg");
    const QByteArray list = ReadFile(listPath).value();
    const QByteArray members = ReadFile(BlockFilePath("HX")).value();
    int moment = 1;
    for (; DiesAtWriteMoment(moment,
                             [this] {
                                 RenameSector(m_core, {"重点", "ZD"}, NameCheck::AllSectors);
                             });
         ++moment) {
        LoadBlockList();
        EXPECT_THAT(NamesOfSector(m_core).name, testing::AnyOf(QString("核心"), QString("重点"))) << moment;
        EXPECT_THAT(ReadBlockFile(m_core), ElementsAre(m_bank)) << "killed at moment " << moment;
        SaveFile(listPath, list);
        SaveFile(BlockFilePath("HX"), members);
        RemoveFile(BlockFilePath("ZD"));
        LoadBlockList();
    }
    EXPECT_GT(moment, 2);
}

// A full disk takes the list (19 bytes a sector) but not the one-share member files.
TEST_F(Sectors, AChangeWhoseListCannotBeSavedLeavesEverySectorWithItsMembers)
{
    SaveListAsBlock(StockList{m_bank}, m_core);
    const BlockId next = CreateSector({"其次", "QC"}, NameCheck::AllSectors).value();
    SaveListAsBlock(StockList{m_tv}, next);
    const std::pair<const char*, std::function<bool()>> changes[] = {
        {"rename",
         [this] {
             return RenameSector(m_core, {"重点", "ZD"}, NameCheck::AllSectors);
         }},
        {"delete", [this] { return DeleteSector(m_core); }},
        {"create",
         [] {
             return CreateSector({"新的", "XD"}, NameCheck::AllSectors).has_value();
         }},
    };
    for (const auto& [change, step] : changes) {
        {
            const FullDisk disk(FileSize(BlockFilePath("HX")));
            Answer("不能将板块配置文件存盘!");
            EXPECT_FALSE(step()) << change;
        }
        const auto expectTheOldState = [&](const char* where) {
            EXPECT_THAT(SectorCaptions(), ElementsAre("自选股", "条件股", "核心", "其次")) << change << where;
            EXPECT_THAT(ReadBlockFile(m_core), ElementsAre(m_bank)) << change << where;
            EXPECT_THAT(ReadBlockFile(next), ElementsAre(m_tv)) << change << where;
        };
        expectTheOldState(" in memory");
        LoadBlockList();
        expectTheOldState(" after a restart");
        EXPECT_FALSE(FileExists(BlockFilePath("ZD")) || FileExists(BlockFilePath("XD"))) << change;
    }
}

// A full disk takes the list (19 bytes a sector) but not the tab file (38 bytes a tab).
TEST_F(Sectors, AChangeWhoseTabsCannotBeSavedIsTakenBackWithItsTabs)
{
    SaveListAsBlock(StockList{m_bank}, m_core);
    const BlockId next = CreateSector({"其次", "QC"}, NameCheck::AllSectors).value();
    const auto tabOf = [](const char* caption, BlockId block) {
        grid_tab_entry tab{.command = grid_tab_entry::kFirstUserBlock + block.UserIndex()};
        tab.caption = caption;
        return tab;
    };
    g_gridTabs = GetDefaultGridTabs();
    g_gridTabs.insert(g_gridTabs.end(), {tabOf("核心", m_core), tabOf("其次", next)});
    ASSERT_TRUE(SaveGridTabs());
    const std::vector<grid_tab_entry> tabs = g_gridTabs;
    const std::pair<const char*, std::function<bool()>> changes[] = {
        {"rename",
         [this] {
             return RenameSector(m_core, {"重点", "ZD"}, NameCheck::AllSectors);
         }},
        {"delete", [this] { return DeleteSector(m_core); }},
    };
    for (const auto& [change, step] : changes) {
        {
            const FullDisk disk(FileSize(UserPath("block.cfg")));
            Answer(kGridTabsNotSaved + QString("\n文件超出了允许的大小"));
            EXPECT_FALSE(step()) << change;
        }
        const auto expectTheOldState = [&](const char* where) {
            EXPECT_THAT(SectorCaptions(), ElementsAre("自选股", "条件股", "核心", "其次")) << change << where;
            EXPECT_THAT(ReadBlockFile(m_core), ElementsAre(m_bank)) << change << where;
            EXPECT_EQ(g_gridTabs, tabs) << change << where;
        };
        expectTheOldState(" in memory");
        LoadBlockList();
        LoadGridTabs(false);
        expectTheOldState(" after a restart");
        EXPECT_FALSE(FileExists(BlockFilePath("ZD"))) << change;
    }
}

TEST_F(Sectors, ThePageImportsMovesAndSavesWithoutLosingUnknownLines)
{
    SaveLines(BlockFilePath("HX"), {"47#GONE"});
    CBlockPage page;
    ShowAndActivate(page);
    Get<QListWidget>("sectors").setCurrentRow(m_core.Number());
    Answer("导入了2只股票");
    page.ImportText("600000 600839 浦发银行");
    auto& members = Get<QTreeWidget>("members");
    members.setCurrentItem(members.topLevelItem(1));
    ClickButton("上移");
    EXPECT_EQ(Get<QLabel>("sectorName").text(), "核心(2)");
    Screenshot(page, "sector_page");

    Answer("导出板块成功");
    page.ExportTo("core.EBK");
    EXPECT_EQ(ReadFile(BlockFilePath("HX")), "\r\n1600839\r\n1600000\r\n47#GONE");

    Get<QListWidget>("sectors").setCurrentRow(BlockId::Own().Number());
    Answer("导入失败");
    page.ImportFrom("absent.EBK");
    EXPECT_FALSE(FileExists("absent.EBK"));
    Answer("导入板块成功");
    page.ImportFrom("core.EBK");
    ASSERT_TRUE(page.Validate());
    EXPECT_TRUE(IsInOwnList(Record("600839")));
}

TEST_F(Sectors, DeletingAnEditedSectorLeavesItsSuccessorAlone)
{
    SaveListAsBlock(StockList{m_tv}, CreateSector({"其次", "QC"}, NameCheck::AllSectors).value());
    CBlockPage page;
    ShowAndActivate(page);
    Get<QListWidget>("sectors").setCurrentRow(m_core.Number());
    Answer("导入了1只股票");
    page.ImportText("600000");
    Answer("你确定删除板块\"核心\"吗？");
    ClickButton("删除板块");
    page.Validate();
    EXPECT_THAT(ReadBlockFile(BlockId::User(0)), ElementsAre(m_tv));
}

TEST_F(Sectors, BatchMarksShowInTheMarkManagerAndRemovalTakesOnlyTheTicked)
{
    SaveListAsBlock(StockList{m_bank, m_tv}, m_core);
    CBatchOperateDlg batch({m_bank, m_tv}, m_core, nullptr);
    ShowAndActivate(batch);
    SetTicked(*Get<QTreeWidget>("list").topLevelItem(1), true);
    batch.findChild<QMenu*>()->actions().at(4)->trigger();
    Screenshot(batch, "batch_operations");
    Answer("从当前板块中删除");
    ClickButton("从板块中删除");
    EXPECT_THAT(ReadBlockFile(m_core), ElementsAre(m_bank));

    CMarkManageDlg marks(nullptr);
    ShowAndActivate(marks);
    ClickButton("标记③");
    EXPECT_THAT(RowValues(Get<QTreeWidget>("list")), ElementsAre(m_tv));
    Screenshot(marks, "mark_manager");
}

// While another program holds the folder, marking several securities at once waits once and says once why the marks
// were not saved; they are on the securities all the same.
TEST_F(Sectors, BatchMarksThatCannotBeSavedSayWhyOnce)
{
    CBatchOperateDlg batch({m_bank, m_tv}, m_core, nullptr);
    ShowAndActivate(batch);
    for (const int row : {0, 1})
        SetTicked(*Get<QTreeWidget>("list").topLevelItem(row), true);
    const HeldFolder held(QFileInfo(UserPath("mark.dat")).absolutePath());
    Answer("不能保存标记!\n另一个程序正在写入这个文件夹");
    batch.findChild<QMenu*>()->actions().at(4)->trigger();
    EXPECT_EQ(held.Waits(), 1);
    EXPECT_NE(g_stockTable->GetRecord(m_bank)->mark, kNoMark);
    EXPECT_EQ(g_stockTable->GetRecord(m_tv)->mark, g_stockTable->GetRecord(m_bank)->mark);
}

// Taking the marks off the ticked securities of the mark manager waits for a folder that another program holds a
// moment: the events of the wait may close the manager or delete it, and the marks are off and saved all the same.
TEST_F(Sectors, MarksTakenOffInTheManagerAreSavedWhateverBecomesOfItDuringTheWait)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "closed");
        for (const StockIndex stock : {m_bank, m_tv})
            SetStockMark(g_stockTable->GetRecord(stock), 3);
        auto* marks = new CMarkManageDlg(nullptr);
        const QPointer alive(marks);
        ShowAndActivate(*marks);
        ClickButton("标记③");
        for (const int row : {0, 1})
            SetTicked(*Get<QTreeWidget>("list", marks).topLevelItem(row), true);
        {
            HeldFolder held(QFileInfo(UserPath("mark.dat")).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { deleted ? delete marks : (void)marks->close(); });
            marks->findChild<QMenu*>()->actions().at(0)->trigger();
            EXPECT_EQ(held.Waits(), 1);
        }
        EXPECT_EQ(bool(alive), !deleted);
        if (alive) {
            EXPECT_EQ(alive->findChild<QTreeWidget*>("list")->topLevelItemCount(), 0);
        }
        delete alive.data();
        g_stockTable->LoadMarks();
        for (const StockIndex stock : {m_bank, m_tv})
            EXPECT_EQ(g_stockTable->GetRecord(stock)->mark, kNoMark);
    }
}

TEST_F(Sectors, AStockListsItsSectorsAndLeavesTheTickedOnes)
{
    Answer("不属于任何自定义板块");
    ShowStockBlocksDialog(m_bank, nullptr);
    for (const BlockId block : {BlockId::Own(), m_core})
        AddStockToBlock(block, "600000", MARKET_SH);

    CStockSectorsDlg sectors(nullptr);
    sectors.ShowStock(m_bank);
    ShowAndActivate(sectors);
    const auto& list = Get<QTreeWidget>("list");
    EXPECT_EQ(list.topLevelItem(0)->text(0) + list.topLevelItem(1)->text(1), "核心地区");
    Screenshot(sectors, "stock_sectors");

    const WhenShown dialog("该股票包括在", [](QWidget&) {
        SetTicked(*Get<QTreeWidget>("list").topLevelItem(0), false);
        ClickButton("从板块中删除");
    });
    ShowStockBlocksDialog(m_bank, nullptr);
    EXPECT_TRUE(IsInOwnList(Record("600000")));
    EXPECT_TRUE(ReadBlockFile(m_core).empty());
}

TEST_F(Sectors, AnIntersectionIsCountedAndStored)
{
    SaveListAsBlock(StockList{m_bank, Index("000001", MARKET_SZ)}, m_core);
    CStockSetOpDlg dialog(nullptr);
    ShowAndActivate(dialog);
    for (const auto& [button, range] : {std::pair("选择组合一", "核心"), std::pair("选择组合二", "上证Ａ股")}) {
        const WhenShown chooser("选择分类或板块", [name = range](QWidget& window) {
            auto& list = Get<QListWidget>("ranges");
            list.setCurrentItem(list.findItems(name, Qt::MatchExactly).at(0));
            Screenshot(window, "range_choice");
            ClickButton("确定");
        });
        ClickButton(button);
    }
    Choose("operation", "交集");
    ClickButton("开始计算");
    EXPECT_EQ(Get<QLabel>("count").text(), "计算结果,共1只");
    Screenshot(dialog, "set_operations");

    const WhenShown chooser("请选择板块", [](QWidget& window) {
        Get<QListWidget>("sectors").setCurrentRow(BlockId::Condition().Number());
        Screenshot(window, "sector_choice");
        ClickButton("确定");
    });
    ClickButton("存为板块");
    EXPECT_THAT(ReadBlockFile(BlockId::Condition()), ElementsAre(m_bank));
}

TEST(SectorNames, ComposingOverTheShortNameKeepsTheCompositionAndLimitsCountGbkBytes)
{
    CBlockNameDlg dialog({"新能源", "XNY"}, nullptr);
    ShowAndActivate(dialog);
    auto& shortName = Get<QLineEdit>("shortName");
    shortName.setFocus();
    shortName.selectAll();
    const auto compose = [&](const QString& preedit, const QString& commit = {}) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(&shortName, &event);
    };
    // The composition replaces the selection; setting the text anew would have cancelled it, and its history.
    compose("xin");
    EXPECT_EQ(shortName.text(), "");
    EXPECT_TRUE(shortName.isUndoAvailable());
    compose("", "新能");
    EXPECT_EQ(shortName.text(), "新能");
    compose("", "源");
    EXPECT_EQ(shortName.text(), "新能");

    auto& name = Get<QLineEdit>("name");
    name.clear();
    for (const char* typed : {"新能源", "汽车", "车"}) {
        QInputMethodEvent event;
        event.setCommitString(typed);
        QCoreApplication::sendEvent(&name, &event);
    }
    // Too long for the file, and kept as typed, so that OK can say so.
    EXPECT_EQ(name.text(), "新能源汽车车");
    EXPECT_EQ(shortName.text(), "XNYQ");
}

TEST(SectorNames, NamesThatTheFilesCannotHoldAreRefusedWithWhy)
{
    const struct {
        const char *name, *shortName, *message, *field;
    } cases[] = {
        {"新能源", "..", "板块简称\"..\"不能用作存盘名", "shortName"},
        {"新能源", ".", "板块简称\".\"不能用作存盘名", "shortName"},
        {"新能源", "A..B", "板块简称\"A..B\"不能用作存盘名", "shortName"},
        {"新能源", ".DOT", "板块简称\".DOT\"不能用作存盘名:不能以\".\"开头,否则板块文件是隐藏的", "shortName"},
        {"新能源", "", "请输入板块简称!", "shortName"},
        {"新能源", "ZXG", "存在相同的板块简称", "shortName"},
        {"新能源汽车", "XNYQ", "板块名称\"新能源汽车\"太长:最多4个汉字或8个字母!\n请重新输入.", "name"},
        {"ABCDEFGHI", "ABCD", "板块名称\"ABCDEFGHI\"太长", "name"},
    };
    for (const auto& [name, shortName, message, field] : cases) {
        CBlockNameDlg dialog({name, shortName}, nullptr);
        ShowAndActivate(dialog);
        Answer(message);
        ClickButton("确定", &dialog);
        EXPECT_TRUE(dialog.isVisible()) << name << shortName;
        EXPECT_TRUE(Get<QLineEdit>(field, &dialog).hasFocus()) << name << shortName;
    }
    for (const char* name : {"新能源车", "ABCDEFGH", "新能源AB"}) {
        CBlockNameDlg dialog({name, "XNY"}, nullptr);
        ShowAndActivate(dialog);
        ClickButton("确定", &dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << name;
    }
}
