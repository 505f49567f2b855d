#include "journeys/terminal/journey.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "terminal/app/app_commands.h"
#include "terminal/app/frame/desktop_presence.h"
#include "terminal/app/frame/main_toolbar.h"
#include "terminal/controls/bars/paged_control_bar.h"
#include "terminal/controls/tabs/tab_bar.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/settings/color_scheme.h"
#include "terminal/core/settings/setting_table.h"
#include "terminal/core/settings/stock_groups.h"
#include "terminal/transfer/package_update.h"
#include "terminal/views/com_view2.h"
#include "terminal/workspace/assist_pages.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/group_data.h"

#include "terminal/core/common/message_box.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using FrameJourney = TerminalJourney;

class BeforeStartJourney : public TerminalJourney {
protected:
    BeforeStartJourney() : TerminalJourney(false) {}
};

void ShowOptionPage(const QString& name)
{
    auto& pages = Get<QTabWidget>("pages");
    pages.setCurrentWidget(pages.findChild<QWidget*>(name));
}

// Opens the folders on the way, and presses Enter on the last item.
void ChooseInTree(const QString& name, const QStringList& path)
{
    auto& tree = Get<QTreeWidget>(name);
    for (const QString& text : path) {
        tree.setCurrentItem(tree.findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive).value(0));
        ASSERT_TRUE(tree.currentItem()) << text;
        tree.currentItem()->setExpanded(true);
    }
    tree.setFocus();
    Press(Qt::Key_Return);
    DeliverEvents();
}

TEST_F(FrameJourney, AsksBeforeItCloses)
{
    // The installation names the product in its message boxes as the frame does.
    EXPECT_TRUE(Frame().windowTitle().startsWith(g_versionTitle)) << g_versionTitle;
    Answer("您确定退出本系统吗？", Button::Cancel);
    ChooseMenu("退出");
    EXPECT_TRUE(Frame().isVisible());

    Answer("您确定退出本系统吗？", Button::Ok);
    ChooseMenu("退出");
    EXPECT_FALSE(Frame().isVisible());
}

// The practice guide promises only keys that do something.
TEST_F(FrameJourney, TheGuideNamesOnlyKeysThatWork)
{
    ASSERT_TRUE(UpdateDataPackage(DataPackage::StockGroups, nullptr));
    const std::vector<GroupSection> guide = ReadGroupSections({.number = 2, .type = user_group::kTextType});
    ASSERT_FALSE(guide.empty());
    const QString text = guide[0].lines.join('\n');
    int named = 0;
    for (const QRegularExpressionMatch& key : QRegularExpression("F(\\d+)").globalMatch(text)) {
        const QKeySequence sequence(Qt::Key(Qt::Key_F1 + key.captured(1).toInt() - 1));
        ++named;
        EXPECT_TRUE(std::ranges::any_of(g_commands.All(), [&](const auto& entry) {
            return entry.second.key == sequence;
        })) << key.captured();
    }
    EXPECT_GT(named, 0) << text;
}

TEST_F(FrameJourney, SecondStartInTheDirectoryOpensNothing)
{
    Answer("已经在运行");
    CTerminalApp second;
    EXPECT_FALSE(second.InitInstance({"connect"}));
    EXPECT_EQ(second.MainFrame(), nullptr);
}

TEST_F(BeforeStartJourney, FromTheLoginToAChartAndBack)
{
    const WhenShown dialog("connectDialog", [](QWidget&) { ClickButton("连接主站"); });
    Start({});
    EXPECT_EQ(ViewType(), kGridView);
    EXPECT_TRUE(Eventually([] { return Status("statusIndex0").contains('%'); }));

    Enter("PFYX");
    EXPECT_TRUE(Frame().windowTitle().contains("技术分析-浦发银行"));
    Press(Qt::Key_F5);
    EXPECT_TRUE(Frame().windowTitle().contains("分时走势-浦发银行"));
    Press(Qt::Key_PageDown);
    EXPECT_EQ(CurrentCode(), "600001");
    Press(Qt::Key_Escape);
    DeliverEvents();
    EXPECT_EQ(ViewType(), kGridView);
}

TEST_F(FrameJourney, SpiritOpensWhatIsTyped)
{
    Enter("pfyx");
    EXPECT_EQ(CurrentCode(), "600000");

    TypeKeys("6000");
    const QString second = Get<QTreeWidget>("candidates").topLevelItem(1)->text(0);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(CurrentCode(), second);

    // "81" to "89" are listed first, but the key that was typed in full is the one meant.
    TypeKeys("8");
    EXPECT_EQ(Get<QTreeWidget>("candidates").currentItem()->text(0), "8");
    Press(Qt::Key_Backspace);
    EXPECT_FALSE(FindWindow("键盘精灵"));

    Enter("QQQQQ");
    EXPECT_EQ(CurrentCode(), second);
    Answer("不提供此功能");
    Enter(".921");
}

// Like the news, the diary of the chosen stock opens from any view; ETF analysis is not offered.
// As the note's tip says.
TEST_F(FrameJourney, CtrlQWritesTheNoteOfTheStockShown)
{
    Enter("600000");
    {
        const WhenShown note(Record("600000")->name.Text() + "(600000)标记文字", [](QWidget&) {
            Get<QPlainTextEdit>("text").setPlainText("看好");
            ClickButton("添加标记");
        });
        Press(Qt::Key_Q, Qt::ControlModifier);
    }
    EXPECT_EQ(GetStockMarkText(Record("600000")), "看好");
}

TEST_F(FrameJourney, TheDiaryOpensFromTheQuoteListOverTheChart)
{
    ASSERT_EQ(ViewType(), kGridView);
    Answer("本版本不提供此功能!");
    Enter(".508");
    EXPECT_EQ(ViewType(), kGridView);

    const QString code = CurrentCode();
    Enter("19");
    EXPECT_EQ(ViewType(), kComView);
    EXPECT_EQ(CurrentCode(), code);
    const std::unique_ptr<QWidget> diary(FindWindow("投资日记"));
    EXPECT_TRUE(diary);
}

TEST_F(FrameJourney, ViewsAreSwitchedAndClosedByKeys)
{
    Enter("600000");
    ChooseMenu("新建版面");
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ViewType(), kComView);
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ViewType(), kCom2View);

    AnswerAllOthers(Button::No);
    Press(Qt::Key_F4, Qt::ControlModifier);
    DeliverEvents();
    EXPECT_EQ(ViewType(), kComView);
    EXPECT_FALSE(g_viewRegistry.FirstOfType(kCom2View));
    Enter("600036");
    EXPECT_EQ(CurrentCode(), "600036");
}

// A set switched to, away from and back shows the same buttons as the first time, and each icon is made only once.
TEST_F(FrameJourney, TheToolBarShowsTheSameButtonsAfterASwitchAwayAndBack)
{
    const auto buttons = [this] {
        auto& bar = Get<CMainToolBar>("toolBar", &Frame());
        QStringList shown;
        std::map<QString, qint64> icons;
        for (const QAction* button : bar.actions()) {
            shown << QString("%1|%2|%3|%4|%5")
                         .arg(button->iconText(), button->toolTip())
                         .arg(button->isEnabled())
                         .arg(button->isCheckable())
                         .arg(button->isChecked());
            if (!button->icon().isNull())
                icons[button->iconText()] = button->icon().cacheKey();
        }
        return std::pair(shown, icons);
    };
    const auto showChart = [] {
        Enter("600000");
        Enter(".300");
        ASSERT_NE(ViewType(), kGridView);
    };
    const auto showList = [] {
        Enter("1");
        ASSERT_EQ(ViewType(), kGridView);
    };
    showChart();
    showList();
    const auto list = buttons();
    showChart();
    const auto chart = buttons();
    EXPECT_NE(chart.first, list.first);
    showList();
    const auto back = buttons();
    EXPECT_EQ(back.first, list.first);
    EXPECT_FALSE(list.second.empty());
    EXPECT_EQ(back.second, list.second);
    // The buttons that both sets share show one icon.
    for (const auto& [text, icon] : chart.second) {
        if (list.second.contains(text)) {
            EXPECT_EQ(icon, list.second.at(text)) << text.toStdString();
        }
    }
}

// A chart that comes to the front on its K-line page gets the buttons of that page at once, not first those of the
// intraday chart.
TEST_F(FrameJourney, AViewComingToTheFrontBuildsTheToolBarOnce)
{
    struct AddedButtons : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::ActionAdded;
            return false;
        }
    } added;
    auto& bar = Get<CMainToolBar>("toolBar", &Frame());
    Enter("600000");
    Enter(".300");
    Enter("1");
    bar.installEventFilter(&added);
    Enter(".300");
    ASSERT_NE(ViewType(), kGridView);
    EXPECT_TRUE(
        std::ranges::any_of(bar.actions(), [](const QAction* button) { return button->iconText() == "周期▾"; }));
    EXPECT_EQ(added.count, bar.actions().size());
}

TEST_F(FrameJourney, ChoicesOutlastARestart)
{
    const WhenShown sheet("系统设置", [](QWidget&) {
        auto& schemes = Get<QListWidget>("schemes");
        schemes.setCurrentItem(schemes.findItems("海蓝", Qt::MatchExactly).value(0));
        // The fonts go by the installed faces that draw them.
        const QString report = Get<QPushButton>("FONTNAME1").text();
        EXPECT_TRUE(QFontDatabase::hasFamily(report.section("  ", 0, 0))) << report;
        ShowOptionPage("general");
        EXPECT_EQ(Get<QCheckBox>("ActTogether").text(), "个股信息地雷和资料等联动");
        // A key a number does not take stays, and OK refuses the text whole: "8.5" is never 85, nor the last value.
        for (const char* misfit : {"8.5", "600"}) {
            Type("HQRefreshTime", misfit);
            ShowOptionPage("quotes");
            ShowOptionPage("general");
            EXPECT_TRUE(Get<QSpinBox>("HQRefreshTime").text().startsWith(misfit)) << misfit;
            Answer("请输入一个在 4 和 60 之间的整数。");
            ClickButton("确定");
        }
        Type("HQRefreshTime", "8");
        ShowOptionPage("quotes");
        // A choice that would change nothing is not offered.
        EXPECT_FALSE(FindWidget("PinAssistPad"));
        ShowOptionPage("window");
        Choose("nTreePosition", "右边");
        Click("BigStatusBar");

        Type("StatusGP4_Script", "深成指");
        EXPECT_EQ(Get<QLineEdit>("StatusGP4_Script").text(), "深成");
        EXPECT_FALSE(TakesComposition(Get("StatusGP4_Code")));
        Type("StatusGP4_Code", "123456");
        Answer("没有代码为“123456”的证券");
        ClickButton("确定");
        Type("StatusGP4_Code", "000002");
        ClickButton("确定");
    });
    Press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(g_activeColors, BuildBuiltinScheme(BuiltinScheme::SeaBlue));
    ChooseMenu("功能树");
    ChooseMenu("工具栏");
    ChooseMenu("新建版面");
    auto& layout = static_cast<CComView2&>(*g_viewRegistry.ActiveView());
    layout.SplitCell(0, Qt::Horizontal);
    ASSERT_TRUE(layout.SaveAs("我的版面"));
    ChooseMenu("启动时显示此版面");

    Quit();
    g_settings = {};
    Start();
    EXPECT_EQ(g_activeColors, BuildBuiltinScheme(BuiltinScheme::SeaBlue));
    EXPECT_EQ(g_settings.hqRefreshTime, 8);
    EXPECT_TRUE(g_settings.bigStatusBar);
    EXPECT_EQ(g_settings.statusIndexes[3].code, "000002");
    EXPECT_EQ(g_settings.statusIndexes[3].caption, "深成");
    EXPECT_EQ(Frame().dockWidgetArea(&Get<QDockWidget>("功能树")), Qt::RightDockWidgetArea);
    EXPECT_FALSE(FindWidget("toolBar"));
    EXPECT_TRUE(Frame().windowTitle().contains("我的版面"));
    Screenshot(Frame(), "frame_sea_blue");
}

TEST_F(FrameJourney, TheTabPageChangesTheListsTabsOnOkAndNothingOnCancel)
{
    const auto captions = [] {
        const auto& tabs = Get<CTabBar>("listTabs");
        QStringList texts;
        for (int i = 0; i < tabs.Count(); ++i)
            texts << tabs.Item(i).text;
        return texts;
    };
    const QStringList before = captions();
    const QString region = RegionNames()[0];
    for (const char* button : {"取消", "确定"}) {
        const WhenShown sheet("系统设置", [&](QWidget&) {
            ShowOptionPage("tabSetPage");
            auto& catalogue = Get<QTreeWidget>("tabCatalogue");
            catalogue.setCurrentItem(catalogue.findItems(region, Qt::MatchExactly | Qt::MatchRecursive).value(0));
            ClickButton("添加 >");
            ClickButton(button);
        });
        Press(Qt::Key_D, Qt::ControlModifier);
        ShowAndActivate(Frame());
        EXPECT_EQ(captions().contains(region), button == std::string_view("确定")) << button;
    }
    QStringList after = captions();
    after.removeOne(region);
    EXPECT_EQ(after, before);
}

TEST_F(FrameJourney, OptionsOfferEverySettingWithACaptionAndChangeNoneByThemselves)
{
    const auto valuesNow = [] {
        std::map<QString, int> values;
        for (const Setting& setting : DescribeSettings(g_settings))
            values[setting.key] = setting.Number();
        return values;
    };
    const auto before = valuesNow();
    const WhenShown sheet("系统设置", [](QWidget& window) {
        for (const Setting& setting : DescribeSettings(g_settings))
            if (*setting.caption || !setting.choices.isEmpty()) {
                EXPECT_TRUE(window.findChild<QWidget*>(setting.key)) << setting.key;
            }
        ClickButton("确定");
    });
    ChooseMenu("系统设置");
    EXPECT_EQ(valuesNow(), before);
}

TEST_F(FrameJourney, TheSideBarsAreMadeWhenFirstShown)
{
    EXPECT_TRUE(Frame().findChildren<CPagedControlBar*>().isEmpty());
    ChooseMenu("辅助区");
    EXPECT_GT(Get<CPagedControlBar>("辅助区").GetPageCount(), 0);
    ChooseMenu("功能树");
    EXPECT_EQ(Get<CPagedControlBar>("功能树").GetSelectedTab(), g_settings.lastTreeSel);
    EXPECT_EQ(Frame().findChildren<CPagedControlBar*>().size(), 2);
}

// The tool bar is filled by the view that the frame opens on.
TEST_F(FrameJourney, TheToolBarStartsWithTheButtonsOfTheFirstView)
{
    const auto& bar = Get<CMainToolBar>("toolBar", &Frame());
    QStringList texts;
    for (const QAction* button : bar.actions())
        texts.push_back(button->text());
    EXPECT_TRUE(texts.contains("自动换页")) << texts.join(' ').toStdString();
}

TEST_F(FrameJourney, TreesAndTickerLeadToStocks)
{
    AddStockToBlock(BlockId::Own(), "600036", MARKET_SH);
    ChooseMenu("功能树");
    ChooseInTree("functionTree", {"查看", "滚动自选股"});
    QTest::mouseClick(&Get("ticker"), Qt::LeftButton, {}, {20, 10});
    EXPECT_EQ(CurrentCode(), "600036");

    AddStockToBlock(BlockId::Own(), "600019", MARKET_SH);
    EXPECT_TRUE(Eventually([] { return GetLastPrice(Record("600019")) > 0; }));
    Get<CPagedControlBar>("功能树").SelectPage(2);
    ChooseInTree("stockTree", {"自选股", "600019"});
    EXPECT_EQ(CurrentCode(), "600019");
    Screenshot(Frame(), "frame_trees");

    Press(Qt::Key_F11);
    EXPECT_FALSE(FindWidget("功能树"));
    Press(Qt::Key_F11);
    Click("hideBar", &Get("功能树"));
    EXPECT_FALSE(g_settings.treeShow);

    // The ticker's flat button puts it away.
    Click("closeTicker");
    ASSERT_TRUE(Eventually([] { return !g_settings.hasMovingInfo; }));
    EXPECT_FALSE(FindWidget("ticker"));
}

TEST_F(FrameJourney, HidingTakesAnOpenDialogAlongAndBringsItBack)
{
    CDesktopPresence presence(Frame());
    const WhenShown about("关于", [&](QWidget& window) {
        presence.Toggle();
        EXPECT_FALSE(Frame().isVisible() || window.isVisible());
        presence.Toggle();
        EXPECT_TRUE(Frame().isVisible() && window.isVisible());
        ClickButton("协作团队");
        Screenshot(window, "about");
        window.close();
    });
    ChooseMenu("关于");
    ChooseMenu("帮助说明书");
    Screenshot(*FindWindow("帮助说明书"), "help");
}

// A tray icon asks the desktop's bus for a tray host as soon as it is made, so that the frame makes none until it first
// moves to the tray; minimized where there is no tray, it stays where it was.
TEST_F(FrameJourney, TheTrayIconIsMadeOnlyWhenTheFrameMovesThere)
{
    EXPECT_TRUE(Frame().findChildren<QSystemTrayIcon*>().isEmpty());
    g_settings.min2Tray = true;
    Frame().showMinimized();
    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    EXPECT_TRUE(Eventually([&] { return Frame().isVisible() != tray; }));
    EXPECT_EQ(Frame().findChildren<QSystemTrayIcon*>().size(), tray ? 1 : 0);
    Frame().showMaximized();
}

TEST_F(FrameJourney, OtherProgramsShowAndFollowSecurities)
{
    Endpoint other;
    qint64 current = 0;
    QByteArray quote;
    QObject::connect(&other, &Endpoint::MessageReceived, [&](const QString& name, qint64 wParam, qint64 lParam) {
        if (name == "Query_Trade_Stock_Code" && lParam == 0)
            current = wParam;
    });
    QObject::connect(&other, &Endpoint::CopyDataReceived, [&](uint32_t, const QByteArray& data) { quote = data; });

    Endpoint::Broadcast("Stock", 6'000'002);
    ASSERT_TRUE(Eventually([] { return CurrentCode() == "000002"; }));
    Endpoint::Broadcast("Query_Trade_Stock_Code", 0, other.Id());
    EXPECT_TRUE(Eventually([&] { return current == 6'000'002; }));

    Endpoint::Broadcast("Query_Trade_Stock_Code", 7'600'036, other.Id());
    EXPECT_TRUE(Eventually([&] {
        Clock::Advance(std::chrono::seconds(1));
        return quote.contains("MURV600036");
    }));
    Endpoint::Broadcast("_CLOSECLIENT");
    EXPECT_TRUE(Eventually([&] { return !Frame().isVisible(); }));
}

TEST_F(FrameJourney, StartsOfflineOnWhatALoginLeft)
{
    Quit();
    Quotes().Stop();
    const WhenShown dialog("connectDialog", [](QWidget&) { Click("offline"); });
    Start({});
    EXPECT_FALSE(g_isOnline);
    Enter("PFYX");
    EXPECT_EQ(CurrentCode(), "600000");
}

TEST_F(BeforeStartJourney, ExtensionModuleShowsInItsViewAndAsksForAChart)
{
    QFile::link(ProgramDirectory() + "module_sample.so", HomePath("module_sample.so"));
    SaveFile(HomePath("module_broken.so"), "not a library");
    Start();
    ChooseMenu("Sample");
    ASSERT_EQ(ViewType(), kExternGnView);
    const auto& button = Get<QAbstractButton>("sampleButton");
    EXPECT_EQ(button.text(), QString::number(Record("600000")->prevClose, 'f', 2));
    EXPECT_EQ(button.size(), g_viewRegistry.ActiveView()->size());

    Click("sampleButton");
    EXPECT_TRUE(Eventually([] { return CurrentCode() == "600000"; }));
    Quit();
    EXPECT_TRUE(FileExists(UserPath("sample_exited")));
}

// The offscreen screen is smaller than the frame's 1280 x 720: maximised or restored, the frame and its bars stay on
// it, also when it is restored to a size larger than the screen.
TEST_F(BeforeStartJourney, TheFrameAndItsAssistBarFitASmallScreen)
{
    Launch();
    const QRect screen = Frame().screen()->availableGeometry();
    ASSERT_LT(screen.width(), 1280);
    ASSERT_TRUE(g_commands.Run(CMD_SHOW_ASSIST_BAR));
    const auto fits = [&](const char* state) {
        DeliverEvents();
        EXPECT_TRUE(screen.contains(Frame().frameGeometry())) << state;
        EXPECT_LE(Frame().statusBar()->geometry().bottom(), Frame().rect().bottom()) << state;
        const auto& bar = Get<CPagedControlBar>("辅助区");
        EXPECT_GE(bar.height(), 200) << state;
        EXPECT_LE(bar.geometry().bottom(), Frame().statusBar()->y()) << state;
    };
    fits("maximised");
    Frame().showNormal();
    fits("restored");

    Frame().resize(1600, 1000);
    Frame().showMaximized();
    DeliverEvents();
    Frame().showNormal();
    fits("restored from a larger size");
    Frame().resize(1280, 720); // the user's own size stands
    DeliverEvents();
    EXPECT_EQ(Frame().size(), QSize(1280, 720));
}

TEST_F(BeforeStartJourney, AssistBarShowsThePageThatIsAskedForFillsTheFrameAndKeepsItsPage)
{
    const auto offerPages = [] {
        for (const auto& [title, kind] : {std::pair("地雷", AssistKind::Mines), {"公告", AssistKind::Bulletins}})
            g_assistPages.push_back({title, kind, [title = title] { return new QLabel(title); }});
    };
    // Only these two, without the pages that the practice installation configures.
    Profile config(HomePath("connect.cfg"));
    config.SetInt("Integrity", "ChatAreaNum", 0);
    ASSERT_TRUE(config.Save());
    offerPages();
    Start();
    EXPECT_FALSE(ShowAssistPage(AssistKind::Registration));
    EXPECT_FALSE(FindWidget("辅助区"));
    EXPECT_TRUE(ShowAssistPage(AssistKind::Bulletins));
    auto* bar = &Get<CPagedControlBar>("辅助区");
    EXPECT_EQ(bar->GetSelectedTab(), 1);

    // The views keep no room; the bar starts right under the tool bar.
    const auto fillsTheFrame = [&] { return bar->y() < Get("toolBar").geometry().bottom() + 10; };
    Click("wholeBar", bar);
    ASSERT_TRUE(Eventually(fillsTheFrame)) << bar->y();
    Frame().resize(Frame().width(), Frame().height() - 100);
    DeliverEvents();
    Frame().resize(Frame().width(), Frame().height() + 100);
    ASSERT_TRUE(Eventually(fillsTheFrame)) << bar->y();
    Screenshot(Frame(), "assist_bar_whole");
    Click("thirdBar", bar);
    ASSERT_TRUE(Eventually([&] { return bar->height() == 250; })) << bar->height();
    QTest::mouseClick(&Get<QTabBar>("barTabs", bar), Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(bar->GetSelectedTab(), 0);

    Quit();
    g_settings = {};
    offerPages();
    Start();
    bar = &Get<CPagedControlBar>("辅助区");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->GetSelectedTab(), 0);
    EXPECT_EQ(Frame().dockWidgetArea(bar), Qt::BottomDockWidgetArea);
}

TEST_F(BeforeStartJourney, ProgramSavesWhenItIsTerminated)
{
    QProcess terminal;
    terminal.start(BuiltFile("kqvw"), {"connect"});
    const auto frameHasAsked = [&] { return !Quotes().Received(int(BodyCode::EnhancedQuotes)).empty(); };
    ASSERT_TRUE(Eventually(frameHasAsked));
    terminal.terminate();
    ASSERT_TRUE(Eventually([&] { return terminal.state() == QProcess::NotRunning; }));
    EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(Profile(UserPath("user.ini")).Has("Other", "HQRefreshTime"));
}

} // namespace
