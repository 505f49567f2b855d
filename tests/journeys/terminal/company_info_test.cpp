#include "journeys/terminal/journey.h"
#include "libs/skin/look.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/text.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/quotes/hq_grid_unit.h"
#include "terminal/grid/quotes/list_descriptor.h"
#include "terminal/info/text_pane.h"
#include "terminal/info/txt_view.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

class CompanyInfoJourney : public TerminalJourney {
protected:
    explicit CompanyInfoJourney(bool start = true) : TerminalJourney(start) {}

    static CTxtView& View() { return dynamic_cast<CTxtView&>(*g_viewRegistry.ActiveView()); }
    static QString Shown() { return View().Text().toPlainText(); }
    [[nodiscard]] static bool Shows(const QString& part)
    {
        return Eventually([&] { return ViewType() == kTxtView && Shown().contains(part); });
    }
    static QColor ColourAt(const QString& part)
    {
        QTextCursor cursor(View().Text().document());
        cursor.setPosition(int(Shown().indexOf(part)) + 1);
        return cursor.charFormat().foreground().color();
    }
    // Clicks the middle of the text's first occurrence.
    static void ClickOn(const QString& part)
    {
        CTextPane& text = View().Text();
        QTextCursor cursor(text.document());
        cursor.setPosition(int(Shown().indexOf(part) + part.size() / 2));
        const QPoint point = text.cursorRect(cursor).center();
        QTest::mouseClick(text.viewport(), Qt::LeftButton, {}, point);
    }
    static QString SavedText(const QString& code) { return FromGbk(*ReadFile(HomePath("RemoteSH/" + code + ".Txt"))); }
};

class HostileCompanyInfoJourney : public CompanyInfoJourney {
protected:
    HostileCompanyInfoJourney() : CompanyInfoJourney(false)
    {
        // The firm's advert line turns the links of the texts on.
        SaveFile(TestDirectory() + "T0002/hq_cache/neednote.dat", ToGbk(u"[F10]\r\nADSTR1=本资料仅供参考\r\n"));
        Quotes().Settings().companyTexts["600000"] =
            ToGbk(u"公司网站 http://www.example.com/ir 以及 file:///etc/passwd 以及 C:\\Windows\\calc.exe 完\r\n");
        Start();
        g_settings.f10Segment = false;
    }
};

} // namespace

TEST_F(CompanyInfoJourney, TenShowsTheCategoriesThatSpaceTabAndCtrlPageDownPageThrough)
{
    Enter("600000");
    Enter("10");
    ASSERT_TRUE(Shows("☆公司概况☆ 600000"));
    EXPECT_EQ(View().CategoryCount(), 5);
    EXPECT_EQ(View().windowTitle(), "个股资料-" + Record("600000")->Name());
    Screenshot(Frame(), "company_info");

    Press(Qt::Key_Space);
    ASSERT_TRUE(Shows("☆财务分析☆"));
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace); // round to the last
    ASSERT_TRUE(Shows("☆近期行情☆"));
    Click("tab2", &View());
    ASSERT_TRUE(Shows("☆股东研究☆"));

    const StockIndex next = View().Neighbour(+1);
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(Eventually([&] { return GetActiveViewStock() == next; }));
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_TRUE(Shows("☆股东研究☆ 600000")); // the category stays

    // The server's second source at the same category, then the finance page, then round to the first.
    Press(Qt::Key_Backspace);
    ASSERT_TRUE(Shows("☆财务分析☆"));
    Press(Qt::Key_Tab);
    ASSERT_TRUE(Shows("☆月线回顾☆"));
    Press(Qt::Key_Tab);
    ASSERT_TRUE(Shows("浦发银行(600000)基本资料"));
    EXPECT_EQ(View().Type(), kFinancePage);
    EXPECT_EQ(View().CategoryCount(), 0);
    Screenshot(Frame(), "finance_page");
    Press(Qt::Key_Tab);
    ASSERT_TRUE(Shows("☆财务分析☆"));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(View().Type(), kFinancePage);
}

// A stock with fewer categories opens at its first, and one without any keeps its neighbours and the switch of the
// sources; the Tab of a Ctrl+Tab held on changes no source, and 个股资料 is checked for the one source only.
TEST_F(CompanyInfoJourney, AStockWithFewerOrNoCategoriesStartsAtItsFirstAndKeepsTheHeader)
{
    Enter("600000");
    Enter("10");
    ASSERT_TRUE(Shows("☆公司概况☆ 600000"));
    for (int i = 0; i < 4; ++i)
        Press(Qt::Key_Space);
    ASSERT_TRUE(Eventually([] { return View().CurrentCategory() == 4; }));

    const StockIndex fewer = View().Neighbour(+1);
    Quotes().Settings().companyTexts[g_stockTable->GetRecord(fewer)->Code()] = QByteArray(2 * 30720 + 10, 'a');
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(Eventually([&] { return GetActiveViewStock() == fewer && View().CategoryCount() == 3; }));
    EXPECT_EQ(View().CurrentCategory(), 0);

    const StockIndex none = View().Neighbour(+1);
    Quotes().Settings().companyTexts[g_stockTable->GetRecord(none)->Code()] = "";
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(Eventually([&] { return GetActiveViewStock() == none && View().CategoriesArrived(); }));
    EXPECT_EQ(View().CategoryCount(), 0);
    View().grab();
    for (const QRect& box : View().HeaderBoxes())
        EXPECT_FALSE(box.isEmpty()); // two neighbours, two sources
    Screenshot(Frame(), "company_info_without_categories");

    EXPECT_TRUE(g_commands.IsEnabled(CMD_COMPANY_INFO));
    EXPECT_FALSE(g_commands.IsChecked(CMD_COMPANY_INFO)) << "checked for the one source only";

    const int type = View().Type();
    for (int views = 0; views < 10 && !(IsSwitchPopupOpen() && ViewType() == kTxtView); ++views)
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(IsSwitchPopupOpen());
    ASSERT_EQ(ViewType(), kTxtView);
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(View().Type(), type);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
    EXPECT_FALSE(IsSwitchPopupOpen());
}

// With DebugMode the finance page opens at its 25th line.
TEST_F(CompanyInfoJourney, DebugModeScrollsTheFinancePageDown)
{
    g_connectConfig.debugMode = true;
    Frame().showNormal();
    Frame().resize(800, 400); // the page is longer than its window
    Enter("600000");
    Enter("10");
    ASSERT_TRUE(Shows("☆公司概况☆ 600000"));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(Shows("浦发银行(600000)基本资料"));
    const CTextPane& text = View().Text();
    const QScrollBar& bar = *text.verticalScrollBar();
    EXPECT_GT(bar.value(), 0);
    EXPECT_TRUE(text.cursorForPosition({2, 2}).block() == text.document()->findBlockByLineNumber(25) ||
                bar.value() == bar.maximum()); // as far as the page goes
    g_connectConfig.debugMode = false;
}

// The tabs and the boxes of the header take the information font's room, at the usual size and at 16 points as the
// options page stores it, and all of it stays above the rule over the text.
TEST_F(CompanyInfoJourney, TheHeaderFollowsTheInformationFont)
{
    QFont chosen = MakeFont(g_settings.infoFont.name, g_settings.infoFont.size);
    chosen.setPointSize(16);
    for (const int cell : {g_settings.infoFont.size, CellHeightOfPixels(QFontInfo(chosen).pixelSize())}) {
        for (const CTerminalView* view : std::vector(g_viewRegistry.Views()))
            if (view->TypeName() == kTxtView)
                delete view->parentWidget();
        g_settings.infoFont.size = cell;
        Enter("600000");
        Enter("10");
        ASSERT_TRUE(Shows("☆公司概况☆ 600000"));
        View().grab(); // paints the header's boxes
        const int rule = View().TextTop() - 7;
        EXPECT_GE(View().Text().y(), View().TextTop()) << cell;
        const std::vector<QRect> boxes = View().HeaderBoxes();
        EXPECT_EQ(std::ranges::count_if(boxes, &QRect::isEmpty), 0) << cell; // two sources, two neighbours
        for (const QRect& box : boxes)
            EXPECT_LT(box.bottom() + 1, rule) << cell; // a frame is drawn a pixel past its rectangle
        for (int i = 0; i < View().CategoryCount(); ++i) {
            const auto& tab = Get<QPushButton>(QString("tab%1").arg(i), &View());
            EXPECT_GE(tab.height(), tab.sizeHint().height()) << cell << tab.text().toStdString();
            EXPECT_GE(tab.width(), tab.sizeHint().width()) << cell << tab.text().toStdString();
            EXPECT_LT(tab.geometry().bottom(), rule) << cell;
            for (const QRect& box : boxes)
                EXPECT_FALSE(tab.geometry().intersects(box)) << cell << tab.text().toStdString();
        }
        Screenshot(Frame(), QString("company_info_font_%1").arg(cell));
    }
}

// A category's text is read from its top, with the keywords marked; Ctrl+Z and Ctrl+Shift+Z keep the shown stock's
// sectors.
TEST_F(CompanyInfoJourney, ACategoryOpensAtItsTopAndCtrlZKeepsTheStocksSectors)
{
    g_textKeywords = {"财务分析"};
    Enter("600000");
    Enter("10");
    ASSERT_TRUE(Shows("☆公司概况☆"));
    Press(Qt::Key_Space);
    ASSERT_TRUE(Shows("☆财务分析☆"));
    EXPECT_EQ(ColourAt("财务分析"), QColor(255, 0, 0));
    EXPECT_EQ(View().Text().textCursor().position(), 0);
    g_textKeywords.clear();

    SetBlockMembers(BlockId::Own(), {});
    const StockIndex shown = GetActiveViewStock();
    {
        const WhenShown add("加入到板块", [](QWidget&) {
            Get<QListWidget>("sectors").setCurrentRow(0);
            ClickButton("确定");
        });
        Press(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(Eventually([&] { return add.Done(); }));
    }
    EXPECT_EQ(ReadBlockFile(BlockId::Own()), StockList{shown});
    ShowAndActivate(Frame());
    const WhenShown remove("该股票包括在下列自定义板块中", [](QWidget&) { ClickButton("从板块中删除"); });
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Eventually([&] { return remove.Done(); }));
    EXPECT_TRUE(ReadBlockFile(BlockId::Own()).empty());
}

// A category whose answer fails on the way says so under its tab, for the stock shown and for the next one; a long
// text comes in sections that each fit an answer.
TEST_F(CompanyInfoJourney, ACategoryWhoseAnswerFailsSaysSoAndALongTextComesInSectionsThatFit)
{
    Enter("600000");
    Enter("10");
    ASSERT_TRUE(Shows("☆公司概况☆"));
    constexpr int kSectionCode = 720;
    Quotes().Rewrite(kSectionCode, [](QByteArray answer) { return answer + QByteArray(40000, 'x'); });
    Press(Qt::Key_Space);
    ASSERT_TRUE(Shows("该分类的资料传输出错"));
    EXPECT_FALSE(Shown().contains("☆公司概况☆"));
    EXPECT_EQ(View().CurrentCategory(), 1);
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(Eventually([] { return GetActiveViewStock() != kNoStock && CurrentCode() != "600000"; }));
    ASSERT_TRUE(Shows("该分类的资料传输出错"));
    Screenshot(Frame(), "company_info_damaged");

    Quotes().Rewrite(kSectionCode, {});
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_TRUE(Shows("☆财务分析☆ 600000"));

    Quotes().Settings().companyTexts["600000"] = ToGbk(QString("长") + QString(20000, u'文'));
    Enter("10");
    ASSERT_TRUE(Eventually([] { return View().CategoryCount() == 2; }));
    ASSERT_TRUE(Shows(QString(4641, u'文')));
    EXPECT_FALSE(Shown().contains("长"));
    Press(Qt::Key_Backspace);
    ASSERT_TRUE(Shows(QString("长") + QString(15359, u'文')));
    EXPECT_FALSE(Shown().contains(QString(15360, u'文')));
}

// A whole text whose list of categories fails on the way stays, under a word that its tabs are missing.
TEST_F(CompanyInfoJourney, AWholeTextWhoseIndexFailsStaysAndSaysItsTabsAreMissing)
{
    g_settings.f10Segment = false;
    constexpr int kIndexCode = 714;
    Quotes().Rewrite(kIndexCode, [](QByteArray answer) { return answer + QByteArray(40000, 'x'); });
    Enter("600000");
    Enter("10");
    ASSERT_TRUE(Shows("个股资料的目录传输出错,没有分类标签,请稍后再试."));
    EXPECT_TRUE(Shown().contains("☆公司概况☆") && Shown().contains("☆近期行情☆"));
    EXPECT_THAT(SavedText("600000").toStdString(), testing::HasSubstr("☆分红扩股☆"));
    EXPECT_EQ(View().CategoryCount(), 0);
    Screenshot(Frame(), "company_info_index_damaged");
}

TEST_F(CompanyInfoJourney, AWholeTextIsSavedAndReadAgainOffline)
{
    g_settings.f10Segment = false;
    Enter("600000");
    Enter("10");
    ASSERT_TRUE(Eventually([] { return ViewType() == kTxtView && View().CategoryCount() == 5; }));
    EXPECT_TRUE(Shown().contains("☆公司概况☆") && Shown().contains("☆近期行情☆"));
    EXPECT_THAT(SavedText("600000").toStdString(), testing::HasSubstr("☆分红扩股☆"));

    // In a whole text a tab scrolls to its category.
    Click("tab3", &View());
    EXPECT_EQ(View().Text().textCursor().position(), Shown().indexOf("☆分红扩股☆"));

    ChooseMenu("断开行情主站");
    ASSERT_TRUE(Eventually([] { return !g_isOnline; }));
    Enter("10");
    ASSERT_TRUE(Shows("☆近期行情☆"));
    EXPECT_EQ(View().CategoryCount(), 0);
}

TEST_F(CompanyInfoJourney, ASearchMarksBothWordsAndAHitOpensItsStockInItsMarket)
{
    ASSERT_TRUE(SaveFile(HomePath("RemoteSZ/000001.Txt"), ToGbk(u"证券 代码")));
    ASSERT_TRUE(SaveFile(HomePath("RemoteSH/600005.Txt"), ToGbk(u"证券")));
    Enter("600000");
    Enter("10");
    ASSERT_TRUE(Shows("☆公司概况☆"));

    const WhenShown search("资料检索", [](QWidget& dialog) {
        Get<QComboBox>("search", &dialog).setEditText("证券 + 代码");
        Click("scope1", &dialog);
        ClickButton("确定", &dialog);
    });
    int rows = 0;
    const WhenShown results("检索结果", [&](QWidget& dialog) {
        rows = Get<QTreeWidget>("list", &dialog).topLevelItemCount();
        Screenshot(dialog, "search_results");
        ClickButton("查看", &dialog);
    });
    ASSERT_TRUE(g_commands.Run(CMD_TEXT_SEARCH));
    EXPECT_EQ(rows, 2); // once for each of the server's two sources, which share the folders
    ASSERT_TRUE(Eventually([] { return CurrentCode() == "000001"; }));
    EXPECT_EQ(g_stockTable->GetRecord(GetActiveViewStock())->market, MARKET_SZ);
    ASSERT_TRUE(Shows("☆公司概况☆ 000001"));
    EXPECT_EQ(ColourAt("证券"), QColor(255, 0, 0));
    EXPECT_EQ(ColourAt("代码"), QColor(255, 0, 0));
    EXPECT_NE(ColourAt("☆"), QColor(255, 0, 0));
}

TEST_F(HostileCompanyInfoJourney, OnlyAWebLinkOpensAndABadTextLeavesTheSavedOne)
{
    Enter("600000");
    Enter("10");
    ASSERT_TRUE(Shows("公司网站"));
    ASSERT_TRUE(Eventually([] { return FileExists(HomePath("RemoteSH/600000.Txt")); }));
    const QString saved = SavedText("600000");

    ClickOn("file:///etc/passwd");
    ClickOn("calc.exe");
    DeliverEvents();
    EXPECT_TRUE(DesktopRequests().empty());
    ClickOn("http://www.example.com/ir");
    ASSERT_EQ(DesktopRequests().size(), 1U);
    EXPECT_EQ(DesktopRequests()[0].kind, DesktopRequest::Browse);
    EXPECT_EQ(DesktopRequests()[0].target, "http://www.example.com/ir");

    // A block whose length word promises more than it brings.
    Quotes().Settings().companyTexts["600000"] = ToGbk(u"新的资料");
    const auto lengthen = [](QByteArray answer) {
        answer[0] = char(answer[0] + 1);
        return answer;
    };
    Quotes().Rewrite(707, lengthen);
    Quotes().Rewrite(715, lengthen);
    Enter("10");
    ASSERT_TRUE(Shows("个股资料传输出错"));
    EXPECT_EQ(SavedText("600000"), saved);

    // Twenty megabytes are refused when announced, and a download that runs past ten stops there.
    Quotes().Rewrite(707, {});
    Quotes().Rewrite(715, {});
    Quotes().Settings().companyTexts["600000"] = QByteArray(20 * 1024 * 1024, 'x');
    Enter("10");
    ASSERT_TRUE(Shows("该股票的个股资料有20971520字节,超过10M字节,没有下载."));
    EXPECT_TRUE(Shown().contains(saved.left(8))) << "the text saved before stays";
    Screenshot(Frame(), "company_info_too_long");
    Quotes().Rewrite(711, [](QByteArray answer) {
        answer.replace(0, 4, QByteArray("\x00\x10\x00\x00", 4));
        return answer;
    });
    Enter("10");
    ASSERT_TRUE(Shows("个股资料超过10M字节"));
    EXPECT_EQ(SavedText("600000"), saved);
    Screenshot(Frame(), "company_info_refused");
}

// From the last row of a page that the server sorts, the next stock is the first of the server's next page, which the
// list did not know; Esc and the menu's "后退" go back to the list.
TEST_F(CompanyInfoJourney, CtrlPageDownGoesOnThroughAListThatTheServerSorts)
{
    ChooseMenu("深沪Ａ股");
    const auto grid = [] { return dynamic_cast<CHqGridUnit*>(ActiveGrid()); };
    ASSERT_TRUE(Eventually([&] { return grid() && !grid()->IsAwaitingQuotes(); }));
    const int change =
        int(std::ranges::find(grid()->Columns(), "涨幅%", &GridColumn::caption) - grid()->Columns().begin());
    QTest::mouseClick(grid(), Qt::LeftButton, {}, grid()->CaptionRect(change).center());
    ASSERT_TRUE(Eventually([&] { return !grid()->IsAwaitingQuotes() && grid()->SortOrder().IsSorted(); }));
    ASSERT_TRUE(GetGridListDescriptor()->sortedByServer);
    const int rows = grid()->Cursor().VisibleRows();
    for (int row = 1; row < rows; ++row)
        Press(Qt::Key_Down);
    const StockIndex last = grid()->GetCurrentStock();

    Enter("10");
    ASSERT_TRUE(Eventually([&] { return ViewType() == kTxtView && View().GetCurrentStock() == last; }));
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    const StockIndex next = View().GetCurrentStock();
    EXPECT_NE(next, last);

    // The list's own next page says the same.
    Press(Qt::Key_Escape);
    ASSERT_EQ(ViewType(), kGridView);
    Press(Qt::Key_PageDown);
    ASSERT_TRUE(Eventually([&] { return !grid()->IsAwaitingQuotes() && grid()->Cursor().firstRow == rows; }));
    EXPECT_EQ(grid()->GetScreenStocks().front(), next);

    ChooseMenu("个股资料");
    ASSERT_TRUE(Eventually([] { return ViewType() == kTxtView; }));
    QMenu menu;
    View().FillMenu(menu);
    ASSERT_EQ(menu.actions().front()->text(), "后退\tEsc");
    menu.actions().front()->trigger();
    EXPECT_EQ(ViewType(), kGridView);
}
