// On a screen of 853 x 480, what 1280 x 720 gives at the scale of 1.5, the trading window, every page of its trees and
// the dialogs of its title bar and login lie on the screen's work area. tests/CMakeLists.txt runs these on such a
// screen.

#include "journeys/trading/trading_journey.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/page_host.h"
#include "trading/pages/page_table.h"
#include "trading/special/parked_order_file.h"
#include "trading/window/folders/function_folders.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class SmallScreen : public TradingJourney {
protected:
    // Each visible window, the dialogs that a step brought included, by the step's name where it lies off the screen.
    void ExpectAllOnTheScreen(const QString& step)
    {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = window->windowType();
            if (!window->isVisible() || type == Qt::Popup || type == Qt::ToolTip)
                continue;
            ++m_seen;
            EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
                << step.toStdString() << ": " << window->windowTitle().toStdString();
        }
    }

    // Runs the step, which opens a modal dialog of that title; checks it and closes it.
    void CheckDialog(const QString& title, const std::function<void()>& step)
    {
        const WhenShown dialog(title, [&](QWidget& shown) {
            ExpectAllOnTheScreen(title);
            shown.close();
        });
        step();
    }

    // The page of two orders with a security on show: no scroll bar across it (nor down it where `inHeight`), and every
    // input, arrow and button within the page's area so.
    void ExpectTwoOrdersShown(bool inHeight, const QString& screenshot)
    {
        OpenPage(PageId::BuyAndSell, "对买对卖");
        Settle();
        Type("code", "600036", &Get("left"));
        Settle();
        ASSERT_FALSE(Get<QLabel>("funds", &Get("right")).text().isEmpty());
        const QScrollArea* area = nullptr;
        for (QWidget* around = Page().parentWidget(); around && !area; around = around->parentWidget())
            area = qobject_cast<QScrollArea*>(around);
        ASSERT_NE(area, nullptr);
        Screenshot(*Page().window(), screenshot);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        if (inHeight) {
            EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
        }
        const QRect shown = area->viewport()->rect();
        for (const QWidget* child : Page().findChildren<QWidget*>()) {
            if (!child->isVisibleTo(&Page()) || child->size().isEmpty())
                continue;
            const QRect place(child->mapTo(area->viewport(), QPoint()), child->size());
            const bool within =
                inHeight ? shown.contains(place) : place.left() >= shown.left() && place.right() <= shown.right();
            EXPECT_TRUE(within) << child->metaObject()->className() << " " << child->objectName().toStdString()
                                << " at " << place.x() << "," << place.y() << " " << place.width() << "x"
                                << place.height();
        }
    }

    // Two orders of the futures account, one of them sent, as the futures order page keeps them; then the pre-set
    // orders' page.
    void OpenFuturesParkedOrders()
    {
        futures_parked_order order{.date = 20261231, .price = 65030, .lots = 1, .sequence = 1};
        order.contract = "cu2702";
        order.tradingCode = "F500000001";
        order.seat = "F0001";
        order.exchange = "4";
        order.deliveryMonth = "2702";
        ASSERT_TRUE(AppendFuturesParkedOrder(kFuturesAccount, order));
        order.direction = 1;
        order.openClose = 2;
        order.hedge = 1;
        order.lots = 1200;
        order.price = 165030.5F;
        order.sent = uint8_t(ParkedState::Sent);
        ASSERT_TRUE(AppendFuturesParkedOrder(kFuturesAccount, order));
        OpenPage(PageId::ParkedFuturesOrders, "预埋单");
        Settle();
        ASSERT_EQ(Get<CQueryListCtrl>("parkedOrders").RowCount(), 2);
    }

    // Every column of the list shows its title and its widest text whole, none behind a scroll bar.
    static void ExpectEveryColumnWhole(const CQueryListCtrl& list)
    {
        const QScrollArea* area = nullptr;
        for (QWidget* around = list.parentWidget(); around && !area; around = around->parentWidget())
            area = qobject_cast<QScrollArea*>(around);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(area->viewport()->rect().contains(QRect(list.mapTo(area->viewport(), QPoint()), list.size())));
        const QHeaderView& titles = *list.horizontalHeader();
        EXPECT_LE(titles.length(), list.viewport()->width());
        const QFontMetrics cells = list.fontMetrics(), heads = titles.fontMetrics();
        const bool twoLines = titles.height() >= 2 * heads.height();
        for (int column = 0; column < titles.count(); ++column) {
            const QString title = list.model()->headerData(column, Qt::Horizontal).toString();
            // A title of Chinese characters, broken in the middle on two lines.
            int widest = heads.horizontalAdvance(twoLines ? title.left((title.size() + 1) / 2) : title);
            for (int row = 0; row < list.RowCount(); ++row)
                widest = std::max(widest, cells.horizontalAdvance(list.GetCellText(row, column)) +
                                              (column == 0 ? kCheckBoxRoom : 0));
            EXPECT_GE(titles.sectionSize(column), widest + kLeastPadding) << title.toStdString();
        }
    }

    // Too narrow for the panel beside every column, the page shows the list alone. A double click opens the order in
    // the panel, whose fields and buttons are then in view, and 取消 gives the room back to the list.
    void ExpectParkedOrdersListedWholeAndOpenedBeside(const QString& screenshot)
    {
        OpenFuturesParkedOrders();
        auto& list = Get<CQueryListCtrl>("parkedOrders");
        Screenshot(*Page().window(), screenshot);
        ExpectEveryColumnWhole(list);
        EXPECT_EQ(FindWidget("panelSend"), nullptr);
        for (const char* name : {"delete", "checkAll", "uncheckAll", "send"})
            EXPECT_TRUE(InView(Get(name))) << name;

        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 1)).center());
        Settle();
        Screenshot(*Page().window(), screenshot + "_panel");
        EXPECT_EQ(Get<QLineEdit>("panelContract").text(), "cu2702");
        EXPECT_TRUE(Get("panelPrice").hasFocus());
        for (const char* name : {"delete", "checkAll", "uncheckAll", "send", "panelContract", "panelPrice", "panelLots",
                                 "panelSend", "panelDelete", "panelClear"})
            EXPECT_TRUE(InView(Get(name))) << name;
        EXPECT_TRUE(InView(*list.horizontalHeader()));
        // A price and lots take the keys as typed.
        for (const char* figure : {"panelPrice", "panelLots"})
            EXPECT_FALSE(TakesComposition(Get(figure))) << figure;

        Click("panelClear");
        Settle();
        EXPECT_EQ(FindWidget("panelSend"), nullptr);
        EXPECT_TRUE(list.hasFocus());
        ExpectEveryColumnWhole(list);
    }

    static const QScrollArea& AreaOf(const QWidget& inside)
    {
        for (QWidget* around = inside.parentWidget(); around; around = around->parentWidget())
            if (const auto* area = qobject_cast<QScrollArea*>(around))
                return *area;
        throw std::runtime_error("No page area");
    }

    static bool InView(const QWidget& shown)
    {
        const QScrollArea& area = AreaOf(shown);
        return area.viewport()->rect().contains(QRect(shown.mapTo(area.viewport(), QPoint()), shown.size()));
    }

    static constexpr char kFuturesAccount[] = "10000005";
    // What a closed-up column leaves beside its widest text, and the check box before the first column's text.
    static constexpr int kLeastPadding = 6;
    static constexpr int kCheckBoxRoom = 17;
    int m_seen = 0;
};

TEST_F(SmallScreen, TheWindowItsPagesAndItsDialogsLieOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(853, 480));
    AnswerAllOthers(Button::Cancel);
    Start();
    Host().showMaximized(); // as the programs that host the window keep it on the screen
    Settle();
    ExpectAllOnTheScreen("登录");
    for (const function_entry& entry : ListFunctions(BuildFolders())) {
        OpenPage(entry.page, entry.text);
        Settle();
        ExpectAllOnTheScreen(entry.text);
    }
    CheckDialog("交易系统设置", [] { Click("tradeSettings"); });
    ShowAndActivate(Host());
    const WhenShown login("login", [&](QWidget&) {
        ExpectAllOnTheScreen("添加其它帐户");
        Type("account", "10000002");
        Type("password", kPracticePassword);
        Type("verifyCode", Get("verifyPicture").property("code").toString());
        Press(Qt::Key_Return);
    });
    ChooseAccountCommand("添加其它帐户");
    EXPECT_GT(m_seen, 20);
}

// Maximised on the small screen, the page of two orders shows whole, both of them and the quote between them.
TEST_F(SmallScreen, ThePageOfTwoOrdersFitsWithoutScrolling)
{
    Start();
    Host().showMaximized();
    Settle();
    ExpectTwoOrdersShown(true, "small_buy_and_sell");
}

// Maximised as the trading shell keeps it.
TEST_F(SmallScreen, EveryColumnOfTheFuturesParkedOrdersIsInViewAndAnOrderOpensBesideThem)
{
    Start(kFuturesAccount);
    Host().showMaximized();
    Settle();
    ExpectParkedOrdersListedWholeAndOpenedBeside("small_futures_parked_orders");
}

// The user scrolled down to 修 改; the page refuses an empty field and gives it the focus, and the field comes into
// view.
TEST_F(SmallScreen, AFieldThatAPageFocusesComesIntoView)
{
    Start();
    // A window lower than its page, as the terminal's trading bar may be.
    Host().showNormal();
    Host().resize(853, 180);
    OpenPage(PageId::ClientInfo, "修改资料");
    ASSERT_TRUE(Eventually([&] { return Get("change").isEnabled(); }));
    Settle();
    QWidget* ancestor = Page().parentWidget();
    while (ancestor && !qobject_cast<QScrollArea*>(ancestor))
        ancestor = ancestor->parentWidget();
    ASSERT_NE(ancestor, nullptr);
    auto& area = *qobject_cast<QScrollArea*>(ancestor);
    QScrollBar& bar = *area.verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    const QLineEdit& name = Get<QLineEdit>("name");
    const auto inView = [&] {
        const QRect shown(name.mapTo(area.viewport(), QPoint()), name.size());
        return area.viewport()->rect().contains(shown);
    };
    Type("mobile", "13911112222");
    bar.setValue(bar.maximum());
    Settle();
    ASSERT_FALSE(inView());
    Answer("请输入用户姓名!");
    Click("change");
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();
    EXPECT_TRUE(name.hasFocus());
    EXPECT_TRUE(inView());
}

// A page opened after another that the user had scrolled down opens at its top, with its first field in view.
TEST_F(SmallScreen, APageOpensAtItsTop)
{
    Start();
    Host().showNormal();
    Host().resize(853, 180);
    OpenPage(PageId::ClientInfo, "修改资料");
    Settle();
    const QScrollArea* area = nullptr;
    for (QWidget* around = Page().parentWidget(); around && !area; around = around->parentWidget())
        area = qobject_cast<QScrollArea*>(around);
    ASSERT_NE(area, nullptr);
    QScrollBar& bar = *area->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    Get("email").setFocus();
    Settle();
    ASSERT_GT(bar.value(), 0);

    OpenPage(PageId::Buy, "买入");
    Settle();
    const QLineEdit& code = Get<QLineEdit>("code");
    EXPECT_TRUE(code.hasFocus());
    EXPECT_TRUE(area->viewport()->rect().contains(QRect(code.mapTo(area->viewport(), QPoint()), code.size())));
    EXPECT_EQ(bar.value(), 0);
}

// In a window as low as the terminal's trading bar at 1280 x 720 and the scale of 1.5, and with as much room beside
// the tree, which is wider there.
class BarSmallScreen : public SmallScreen {
protected:
    void SetUp() override
    {
        Start(kFuturesAccount);
        Host().showNormal();
        Host().resize(790, 200);
        Settle();
    }
};

// A page wider and higher than the window opens at its left edge and its top, with the captions and the first rows
// there, while its field is in view so.
TEST_F(BarSmallScreen, AWidePageOpensAtItsLeftEdge)
{
    for (const auto& [id, title] :
         {std::pair{PageId::PortfolioBasket, "组合单买卖"}, {PageId::BuyAndSell, "对买对卖"}}) {
        OpenPage(PageId::Buy, "买入");
        Settle();
        OpenPage(id, title);
        Settle();
        const QScrollArea& area = AreaOf(*QApplication::focusWidget());
        EXPECT_EQ(area.horizontalScrollBar()->value(), 0) << title;
        EXPECT_EQ(area.verticalScrollBar()->value(), 0) << title;
        Screenshot(*Page().window(), title == std::string("对买对卖") ? "small_bar_buy_and_sell" : "small_bar_basket");
    }
}

// Lower than the trading bar, the page of two orders is no wider than it: only a scroll bar down it.
TEST_F(BarSmallScreen, ThePageOfTwoOrdersNeedsNoScrollingAcross)
{
    ExpectTwoOrdersShown(false, "small_bar_buy_and_sell_quoted");
}

// The notice that the quote on show is old stands where the user can read it: beside the fields that he works in.
TEST_F(BarSmallScreen, TheNoticeOfAnOldQuoteIsInView)
{
    OpenPage(PageId::FuturesOrder, "买卖委托");
    Settle();
    Type("contract", "cu2702");
    Settle();
    auto& notice = *Page().findChild<QLabel*>("quoteOutdated");
    Page().findChild<COrderQuotePanel*>()->ShowOutdated(std::chrono::seconds(8));
    Settle();
    EXPECT_TRUE(InView(notice));
    for (const char* field : {"price", "quantity"}) {
        Get(field).setFocus();
        Settle();
        EXPECT_TRUE(InView(notice)) << field;
    }
    Screenshot(*Page().window(), "small_bar_futures_notice");
}

// The futures pre-set orders beside the tree, in the trading bar.
TEST_F(BarSmallScreen, EveryColumnOfTheFuturesParkedOrdersIsInViewAndAnOrderOpensBesideThem)
{
    ExpectParkedOrdersListedWholeAndOpenedBeside("small_bar_futures_parked_orders");
}

} // namespace
