#include "recording_view.h"
#include "support/ui.h"
#include "terminal/controls/bars/caption_button_dialog.h"
#include "terminal/controls/bars/child_frame.h"
#include "terminal/controls/bars/paged_control_bar.h"
#include "terminal/controls/bars/web_page_menus.h"
#include "terminal/controls/lists/skin_tree.h"
#include "terminal/core/common/ui_messages.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTest>
#include <QToolButton>

using testing::ElementsAre;
using testing::FieldsAre;

class Bars : public testing::Test {
protected:
    Bars()
    {
        area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        frame.setCentralWidget(area);
        frame.setWindowTitle("主窗口");
        frame.resize(700, 560);
        for (const char* title : {"功能", "资讯", "股票", "指标"})
            tree->AddPage(title, new CSkinTreeCtrl);
        assist->AddPage("资讯", pages[0]);
        assist->AddPage("网页", pages[1], true);
        assist->SetButtonsRight(true);
        frame.addDockWidget(Qt::LeftDockWidgetArea, tree);
        frame.addDockWidget(Qt::BottomDockWidgetArea, assist);
        ShowAndActivate(frame);
    }
    int AssistHeightAfter(const QString& button)
    {
        Click(button, assist);
        DeliverEvents();
        return assist->height();
    }

    QMainWindow frame;
    QMdiArea* area = new QMdiArea;
    CPagedControlBar* tree = new CPagedControlBar(&frame, "功能树", {217, 0});
    CPagedControlBar* assist = new CPagedControlBar(&frame, "辅助区", {220, 250}, CMyControlBar::Buttons::All);
    RecordingView* pages[2] = {new RecordingView, new RecordingView};
};

TEST_F(Bars, DockAtTheirSizesAndResizeByEdgeAndButtons)
{
    Screenshot(frame, "bars");
    EXPECT_EQ(tree->width(), 217);
    EXPECT_EQ(assist->height(), 250);
    EXPECT_FALSE(FindWidget("floatBar", tree));

    const QPoint edge(400, assist->y() - 2);
    QTest::mousePress(&frame, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&frame, edge - QPoint(0, 40));
    ASSERT_TRUE(Eventually([&] { return assist->height() == 290; }));
    QTest::mouseRelease(&frame, Qt::LeftButton, {}, edge - QPoint(0, 40));
    EXPECT_EQ(assist->DockedSize().height(), 290);

    EXPECT_GT(AssistHeightAfter("twoThirdsBar"), 300);
    Click("hideBar", tree);
    EXPECT_EQ(AssistHeightAfter("wholeBar"), 545);
    frame.resize(700, 600);
    ASSERT_TRUE(Eventually([&] { return assist->height() == 585; }));
    EXPECT_EQ(AssistHeightAfter("thirdBar"), 250);
    EXPECT_FALSE(assist->IsMaximized());

    frame.addDockWidget(Qt::RightDockWidgetArea, tree);
    tree->show();
    DeliverEvents();
    EXPECT_EQ(tree->geometry().right(), 699);
    EXPECT_EQ(tree->width(), 217);
}

TEST_F(Bars, FloatUnlessMaximisedAndComeBackWithTheirPage)
{
    assist->SelectPage(1);
    assist->SetMaximized(true);
    Click("floatBar", assist);
    EXPECT_FALSE(assist->isFloating());
    assist->SetMaximized(false);
    DeliverEvents();

    Click("floatBar", assist);
    Screenshot(*assist, "floating_bar");
    EXPECT_TRUE(assist->isFloating());
    EXPECT_EQ(assist->size(), QSize(760, 386));
    EXPECT_FALSE(FindWidget("barCaption", assist));

    assist->Run(CMyControlBar::Command::Float);
    DeliverEvents();
    EXPECT_TRUE(FindWidget("wholeBar", assist));
    EXPECT_EQ(assist->height(), 250);
    EXPECT_TRUE(pages[1]->isVisible());
}

TEST_F(Bars, PagesHearOfSelectionNavigationAndOrders)
{
    auto& header = Get<QTabBar>("barTabs", assist);
    EXPECT_FALSE(Get("pageBack", assist).isEnabled());
    for (const int x : {50, 150, 150, 250})
        QTest::mouseClick(&header, Qt::RightButton, {}, {x, 10});
    assist->SelectPage(2);
    Click("pageBack", assist);
    EXPECT_EQ(SendMsg(assist, UM_FLASH_BUY, 3, 4), 2);

    EXPECT_EQ(assist->GetSelectedTab(), 1);
    EXPECT_THAT(pages[0]->messages, ElementsAre(FieldsAre(UM_FLASH_BUY, 3, 4)));
    EXPECT_THAT(pages[1]->messages, ElementsAre(FieldsAre(UM_PAGE_SELECTED, 0, 0), FieldsAre(UM_ASSIST_BACK, 0, 0),
                                                FieldsAre(UM_FLASH_BUY, 3, 4)));
}

TEST_F(Bars, AChildFrameFillsTheAreaWhateverIsAskedOfIt)
{
    const QPointer<QWidget> first = new QWidget, second = new QWidget;
    second->setWindowTitle("分析图");
    auto* kept = new CChildFrame(*area, first);
    auto* closable = new CChildFrame(*area, second);
    kept->SetProtected(true);
    closable->showMinimized();
    closable->showMaximized();
    tree->hide();
    DeliverEvents();
    EXPECT_EQ(first->size(), area->size());
    EXPECT_EQ(second->size(), area->size());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(frame.windowTitle(), "主窗口");
    EXPECT_TRUE(closable->actions().isEmpty()); // Ctrl+W is the terminal's

    kept->close();
    closable->close();
    DeliverEvents();
    EXPECT_TRUE(first && first->isVisible());
    EXPECT_FALSE(second);
}

TEST(WebPageMenus, OneForEachListThatHasPages)
{
    const QScopedValueRollback lists(g_webPageLists,
                                     {{{"券商网", {{"首页", "http://localhost/"}, {"-", ""}}}, {"空", {}}}});
    QMenuBar bar;
    QString opened;
    InsertWebPageMenus(bar, bar.addAction("帮助"), [&](const web_page& page) { opened = page.url; });
    ASSERT_EQ(bar.actions().size(), 2);
    const QList<QAction*> entries = bar.actions()[0]->menu()->actions();
    entries.at(0)->trigger();
    EXPECT_EQ(opened, "http://localhost/");
    EXPECT_TRUE(entries.at(1)->isSeparator());
}

TEST(CaptionButtonDialog, MovesByItsTitleBarAndHasWorkingButtons)
{
    CCaptionButtonDlg dialog;
    dialog.setWindowTitle("综合排名");
    int clicks = 0;
    QObject::connect(dialog.AddCaptionButton({}, "1行4列"), &QToolButton::clicked, [&] { ++clicks; });
    dialog.setGeometry(100, 100, 400, 120);
    ShowAndActivate(dialog);
    Screenshot(dialog, "caption_dialog");
    ClickButton("1行4列");
    QTest::mousePress(&dialog, Qt::LeftButton, {}, {40, 10});
    QTest::mouseMove(&dialog, {70, 15});
    QTest::mouseRelease(&dialog, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dialog.pos(), QPoint(130, 105));
    Click("close");
    EXPECT_FALSE(dialog.isVisible());
}
