// The real qx.so in the terminal's trading bar. Its boxes are its own, so they are answered by clicks.

#include "journeys/terminal/journey.h"
#include "platform/profile.h"
#include "platform/web_pane.h"
#include "practice/centre/trading_centre.h"
#include "terminal/app/trading/trade_login_dialog.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/info/web_view.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/workspace/access_gates.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolBox>
#include <QTreeWidget>

namespace {

class HostedTrading : public TerminalJourney {
protected:
    explicit HostedTrading(bool start = true) : TerminalJourney(start)
    {
        if (start)
            Enter("600000");
    }

    static void SubmitLogin(const QString& password = "135790", const QString& account = "10000001")
    {
        Type("account", account);
        Type("password", password);
        ClickButton("登录");
    }

    void LogIn(const QString& account = "10000001")
    {
        const WhenShown dialog("登录交易", [&](QWidget&) { SubmitLogin("135790", account); });
        Press(Qt::Key_F12);
        ShowAndActivate(Frame());
    }

    // A click on the item of the trading window's function trees, in whichever folder it is.
    static void ChooseFunction(const QString& text)
    {
        for (auto* tree : QApplication::allWidgets()) {
            auto* functions = qobject_cast<QTreeWidget*>(tree);
            const QTreeWidgetItem* item =
                functions && functions->objectName() == "functionTree"
                    ? functions->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive).value(0)
                    : nullptr;
            if (!item)
                continue;
            for (QWidget* around = functions->parentWidget(); around; around = around->parentWidget()) {
                if (auto* drawers = qobject_cast<QToolBox*>(around))
                    drawers->setCurrentIndex(drawers->indexOf(functions));
                if (auto* stack = qobject_cast<QStackedWidget*>(around); stack && stack->indexOf(functions) >= 0)
                    stack->setCurrentWidget(functions);
            }
            functions->scrollToItem(item);
            QTest::mouseClick(functions->viewport(), Qt::LeftButton, {}, functions->visualItemRect(item).center());
            DeliverEvents();
            return;
        }
        throw std::runtime_error("The trading window has no function " + text.toStdString());
    }

    static WebPane* ShownPage()
    {
        auto* view = dynamic_cast<CIEBrowserView*>(g_viewRegistry.ActiveView());
        return ViewType() == kWebView && view ? &view->Pane() : nullptr;
    }
};

TEST_F(HostedTrading, LogsInOnceAndThenComesAndGoesWithItsKey)
{
    const WhenShown dialog("登录交易", [](QWidget& window) {
        // An account and its passwords are typed as they are, whatever state the input method is in.
        for (const char* field : {"account", "password", "secondSecret"})
            EXPECT_FALSE(TakesComposition(*window.findChild<QLineEdit*>(field))) << field;
        SubmitLogin("000000");
        EXPECT_TRUE(Get<QLabel>("problem", &window).text().contains("密码"));
        EXPECT_TRUE(Get<QLineEdit>("password", &window).text().isEmpty());
        SubmitLogin();
    });
    Press(Qt::Key_F12);
    ShowAndActivate(Frame());
    EXPECT_TRUE(g_isTradeLoggedIn());
    EXPECT_EQ(g_settings.embedLastZhInfo, "10000001");
    EXPECT_EQ(Get<QDockWidget>("交易委托").height(), 330); // a frame of 1280 x 720 holds the bar at its first height
    Screenshot(Frame(), "frame_trading");

    // What is typed at the trading window stays there; at the chart, the keys are the chart's.
    TypeKeys("6");
    EXPECT_FALSE(FindWindow("键盘精灵"));
    g_viewRegistry.ActiveView()->setFocus();
    Press(Qt::Key_F3);
    EXPECT_EQ(CurrentCode(), "999999");

    Press(Qt::Key_F12);
    EXPECT_FALSE(FindWidget("tradingHost"));
    Press(Qt::Key_F12);
    EXPECT_TRUE(FindWidget("tradingHost"));
}

// The practice servers name the centre's customers in connect.cfg: the login shows them, and one of them logs in.
// An installation whose connect.cfg names none shows nothing of the kind.
TEST_F(HostedTrading, OnThePracticeServersTheLoginNamesTheAccountsToLogInWith)
{
    Profile config(ConnectConfigPath());
    config.RemoveSection("PracticeAccounts");
    ASSERT_TRUE(config.Save());
    EXPECT_FALSE(CTradeLoginDlg({}, &Frame()).findChild<QLabel*>("practiceAccounts"));
    Servers().Centre().ListAccounts(config);
    ASSERT_TRUE(config.Save());

    const auto& customers = Servers().Centre().Customers();
    const WhenShown dialog("登录交易", [&](QWidget& window) {
        Screenshot(window, "trade_login_terminal_practice");
        const QStringList lines = Get<QLabel>("practiceAccounts", &window).text().split('\n');
        ASSERT_EQ(lines.size(), 1 + std::ssize(customers));
        for (int n = 0; const auto& customer : customers)
            EXPECT_TRUE(lines.at(++n).contains(customer.Account() + " (" + customer.name + ")")) << n;
        const QString second = lines.at(2).section(' ', 1, 1);
        Type("account", second, &window);
        Type("password", lines.at(2).section("交易密码 ", 1).section(' ', 0, 0), &window);
        ClickButton("登录", &window);
    });
    Press(Qt::Key_F12);
    ShowAndActivate(Frame());
    EXPECT_TRUE(g_isTradeLoggedIn());
    EXPECT_EQ(g_settings.embedLastZhInfo, customers.at(1).Account());
}

TEST_F(HostedTrading, LeavingTradingCallsForANewLogin)
{
    LogIn();
    const WhenShown question("tradeMessage", [](QWidget& window) { ClickButton("是", &window); });
    Click("exitTrading");
    EXPECT_TRUE(Eventually([] { return !FindWidget("tradingHost"); }));
    EXPECT_FALSE(g_isTradeLoggedIn());

    ShowAndActivate(Frame());
    LogIn();
    EXPECT_TRUE(g_isTradeLoggedIn());
}

TEST_F(HostedTrading, AQuickOrderFromTheChartReachesTheCentre)
{
    const auto orders = [this] { return Servers().Centre().Requests(StructId::Order); };
    LogIn();
    const WhenShown popUp("闪电买入", [](QWidget& window) {
        Type("quantity", "100", &window);
        Click("submit", &window);
    });
    const WhenShown question("交易确认", [](QWidget& window) { ClickButton("确定", &window); });
    const WhenShown password("密码确认", [](QWidget& window) {
        ShowAndActivate(window);
        TypeKeys("135790");
        ClickButton("确定", &window);
    });
    const WhenShown result("提示", [](QWidget& window) { ClickButton("确定", &window); });
    ChooseMenu("按卖一闪电买入");
    ASSERT_TRUE(Eventually([&] { return result.Done(); }));
    ASSERT_EQ(orders().size(), 1U);
    EXPECT_EQ(orders()[0].Text(FieldId::Code), "600000");
    EXPECT_EQ(orders()[0].Text(FieldId::Quantity), "100");
}

// The pages that the library hands over show in the terminal's web view, on its rules, and never in another browser.
TEST_F(HostedTrading, TheBrokersPagesShowInTheTerminalsWebView)
{
    LogIn();
    ChooseFunction("券商服务");
    ASSERT_TRUE(Eventually([] { return ShownPage(); }));
    WebPane& pane = *ShownPage();
    EXPECT_EQ(pane.Address().toString(), Servers().Web().Address("broker.html?who=10000001"));
    EXPECT_EQ(pane.AcceptNavigation(QUrl(Servers().Web().Address("second.html")), true, true), int(WebVerdict::Follow));
    EXPECT_EQ(pane.AcceptNavigation(QUrl("file:///etc/passwd"), true, true), int(WebVerdict::Refuse));
    EXPECT_TRUE(pane.Notice().startsWith("没有打开 file:///etc/passwd")) << pane.Notice();

    ChooseFunction("个股评价");
    Type("code", "600000");
    Click("diagnose");
    ASSERT_TRUE(Eventually([&] { return pane.Address().toString().endsWith("?code=600000"); }));
    EXPECT_EQ(pane.Address().toString(), Servers().Web().Address("diagnosis.html?code=600000"));
    ChooseFunction("帐户评价");
    ASSERT_TRUE(Eventually([&] { return pane.Address().toString().contains("account.html"); }));
    EXPECT_EQ(pane.Address().toString(), Servers().Web().Address("account.html?who=10000001"));

    ChooseFunction("资金股份");
    auto& holdings = Get<QAbstractItemView>("queryList");
    // The list is filled once the page takes input again; a row is chosen then.
    ASSERT_TRUE(Eventually([&] { return holdings.model()->rowCount() > 0 && Get<QWidget>("news").isEnabled(); }));
    DeliverEvents();
    QTest::mouseClick(holdings.viewport(), Qt::LeftButton, {},
                      holdings.visualRect(holdings.model()->index(0, 0)).center());
    ASSERT_TRUE(Eventually([&] { return holdings.selectionModel()->hasSelection(); }));
    DeliverEvents();
    Click("news");
    const auto related = [] { return ShownPage() ? ShownPage()->Address().toString() : QString(); };
    ASSERT_TRUE(Eventually([&] { return related().contains("related.html"); })) << related();
    EXPECT_TRUE(related().startsWith(Servers().Web().Address("related.html?code=6"))) << related();
    EXPECT_TRUE(DesktopRequests().empty());
}

// Enter held down over the quick order's questions sends the order once, answers nothing that came after the press,
// and leaves the day's orders that open then alone: each box and the list act only on a press of their own.
TEST_F(HostedTrading, AHeldEnterActsOnlyOnWhatWasThereWhenItWasPressed)
{
    const auto orders = [this] { return Servers().Centre().Requests(StructId::Order); };
    LogIn();
    std::optional<HeldKey> enter;
    const auto pressAnew = [&] {
        enter.reset();
        enter.emplace(Qt::Key_Return);
    };
    // A box that came after the press takes its repeats and stays; a press of its own answers it.
    const auto staysThenTakesAPress = [&](const QString& title) {
        return [&, title](QWidget& window) {
            ASSERT_TRUE(Eventually([&] { return enter->RepeatsAt(title) >= 3; }));
            EXPECT_TRUE(window.isVisible()) << title.toStdString();
            if (title == "密码确认") {
                enter.reset();
                TypeKeys("135790");
            }
            pressAnew();
        };
    };
    const WhenShown popUp("闪电买入", [&](QWidget& window) {
        Type("quantity", "100", &window);
        pressAnew();
    });
    const WhenShown question("交易确认", staysThenTakesAPress("交易确认"));
    const WhenShown password("密码确认", staysThenTakesAPress("密码确认"));
    const WhenShown result("提示", staysThenTakesAPress("提示"));
    g_viewRegistry.ActiveView()->setFocus();
    Press(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Eventually([&] { return result.Done() && !FindWindow("闪电买入"); }));
    ShowAndActivate(Frame()); // as the window manager gives it the keyboard back
    const auto repeatsAtFrame = [&] { return enter->RepeatsAt(Frame().windowTitle()); };
    ASSERT_TRUE(Eventually([&] { return repeatsAtFrame() >= 3; }));
    const auto* list = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
    ASSERT_TRUE(list) << "the day's orders have the focus";
    // Their page takes Enter only once it shows them, so the repeats go on until it does and past that.
    auto& refresh = Get<QWidget>("refresh", list->parentWidget());
    ASSERT_TRUE(Eventually([&] { return list->model()->rowCount() > 0 && refresh.isEnabled(); }));
    const int repeatsBeforeShown = repeatsAtFrame();
    ASSERT_TRUE(Eventually([&] { return repeatsAtFrame() >= repeatsBeforeShown + 3; }));
    EXPECT_EQ(orders().size(), 1U);
    EXPECT_FALSE(FindWindow("tradeMessage"));

    enter.reset();
    const WhenShown nothingChosen("tradeMessage", [](QWidget& box) {
        EXPECT_EQ(Get<QLabel>("messageText", &box).text(), "请选择要撤单的委托!");
        ClickButton("确定", &box);
    });
    HeldKey(Qt::Key_Return).Release();
    ASSERT_TRUE(Eventually([&] { return nothingChosen.Done(); }));
    EXPECT_EQ(orders().size(), 1U);
}

// A click at the chart gives it the keys back from the trading window: PageDown turns to the next stock there, as it
// does with the bar hidden.
TEST_F(HostedTrading, PageDownAtTheChartTurnsToTheNextStockWhileTradingIsOpen)
{
    Enter("FXT");
    LogIn();
    auto& chart = Get<QWidget>("FXT_UNIT");
    const QString first = CurrentCode();
    QTest::mouseClick(&chart, Qt::LeftButton, {}, chart.rect().center());
    DeliverEvents();
    Press(Qt::Key_PageDown);
    DeliverEvents();
    EXPECT_NE(CurrentCode(), first);
    EXPECT_TRUE(FindWidget("tradingHost"));
}

// On a screen of 853 x 480 the bar comes up giving the view above a height to be used, and its edge still moves.
class HostedTradingSmallScreen : public HostedTrading {
protected:
    HostedTradingSmallScreen() : HostedTrading(false)
    {
        AnswerAllOthers(Button::Cancel); // the warning of a screen below 800 x 600
        Launch();
        Frame().showMaximized();
        ShowAndActivate(Frame());
        Enter("600000");
    }
};

TEST_F(HostedTradingSmallScreen, TheBarLeavesTheViewAboveARoomToUse)
{
    ASSERT_EQ(Frame().screen()->availableGeometry().size(), QSize(853, 480));
    LogIn();
    ChooseFunction("券商服务");
    ASSERT_TRUE(Eventually([] { return ShownPage(); }));
    DeliverEvents();
    const QWidget& view = *Frame().centralWidget();
    auto& bar = Get<QDockWidget>("交易委托");
    const int room = view.height() + bar.height();
    EXPECT_GE(view.height(), 150);
    EXPECT_GE(bar.height(), room / 2);

    // The edge between them is dragged down, and back up as far as the bar came up.
    const auto dragEdge = [&](int by) {
        const QPoint edge(view.width() / 2, (view.geometry().bottom() + bar.geometry().top() + 1) / 2);
        const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, Frame().mapToGlobal(at), button, held, {});
            QApplication::sendEvent(&Frame(), &event);
            DeliverEvents(); // the frame moves its edge a moment later
        };
        send(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, edge + QPoint(0, by / 2), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, edge + QPoint(0, by), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, edge + QPoint(0, by), Qt::LeftButton, Qt::NoButton);
    };
    const int shown = bar.height();
    dragEdge(60);
    EXPECT_EQ(bar.height(), shown - 60);
    dragEdge(-60);
    EXPECT_EQ(bar.height(), shown);
}

// The money lines over the holdings are the widest part of the funds page: they fit the bar beside its tree.
TEST_F(HostedTradingSmallScreen, TheMoneyLinesOfFundsAndSharesFitBesideTheTree)
{
    LogIn();
    ChooseFunction("资金股份");
    ASSERT_TRUE(Eventually([] { return FindWidget("money0_1"); }));
    DeliverEvents();
    const QWidget* line = FindWidget("money0_1");
    const QScrollArea* area = nullptr;
    for (QWidget* around = line->parentWidget(); around && !area; around = around->parentWidget())
        area = qobject_cast<QScrollArea*>(around);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0)
        << "a page of " << area->widget()->width() << " in " << area->viewport()->width();
}

// At the bar's first height the order pages show their button without scrolling, their rows closed up; the futures
// page, whose rows cannot all fit, scrolls, and the field that Tab moves to comes into view.
TEST_F(HostedTradingSmallScreen, TheOrderButtonShowsAtTheBarsFirstHeight)
{
    LogIn();
    const auto areaOf = [](const QWidget& inside) {
        const QScrollArea* area = nullptr;
        for (QWidget* around = inside.parentWidget(); around && !area; around = around->parentWidget())
            area = qobject_cast<QScrollArea*>(around);
        return area;
    };
    const auto inView = [&](const QWidget& shown) {
        const QScrollArea& area = *areaOf(shown);
        return area.viewport()->rect().contains(QRect(shown.mapTo(area.viewport(), QPoint()), shown.size()));
    };
    for (const char* page : {"买入", "卖出"}) {
        ChooseFunction(page);
        DeliverEvents();
        const QWidget* submit = nullptr;
        for (const QWidget* button : Frame().findChildren<QWidget*>("submit"))
            submit = button->isVisible() ? button : submit;
        ASSERT_NE(submit, nullptr) << page;
        EXPECT_EQ(areaOf(*submit)->verticalScrollBar()->maximum(), 0) << page;
        EXPECT_TRUE(inView(*submit)) << page;
        Screenshot(Frame(), page == std::string("买入") ? "small_screen_buy" : "small_screen_sell");
    }
}

TEST_F(HostedTradingSmallScreen, TheFuturesPageScrollsToTheFieldThatTabMovesTo)
{
    LogIn("10000005");
    ChooseFunction("买卖委托");
    DeliverEvents();
    auto& contract = Get<QWidget>("contract");
    const QScrollArea* area = nullptr;
    for (QWidget* around = contract.parentWidget(); around && !area; around = around->parentWidget())
        area = qobject_cast<QScrollArea*>(around);
    ASSERT_NE(area, nullptr);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    const auto inView = [&](const QWidget& shown) {
        return area->viewport()->rect().contains(QRect(shown.mapTo(area->viewport(), QPoint()), shown.size()));
    };
    contract.setFocus();
    for (const char* name : {"tradingCode", "price", "quantity"}) {
        Press(Qt::Key_Tab);
        DeliverEvents();
        const QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), name);
        EXPECT_TRUE(inView(*focused)) << name;
    }
    Screenshot(Frame(), "small_screen_futures");
}

// Shift+Tab in a page's field goes back to the field before it, never out to the chart.
TEST_F(HostedTrading, ShiftTabGoesBackToTheFieldBefore)
{
    LogIn();
    ChooseFunction("修改资料");
    ASSERT_TRUE(Eventually([] { return FindWidget("email") && FindWidget("email")->isVisible(); }));
    const std::pair<const char*, const char*> steps[] = {{"email", "address"}, {"mobile", "documentNumber"}};
    for (const auto& [from, to] : steps) {
        Get(from).setFocus();
        DeliverEvents();
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        DeliverEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr) << from;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), to) << from;
    }
}

// Tab and Shift+Tab go round the fields and buttons of the page, past its last and its first: never out to the view,
// whose keys would switch its reports or open the keyboard spirit.
TEST_F(HostedTrading, TabGoesRoundThePageAndNeverOutOfIt)
{
    LogIn();
    for (const char* function : {"买入", "对买对卖"}) {
        ChooseFunction(function);
        DeliverEvents();
        const QWidget* page = QApplication::focusWidget();
        ASSERT_NE(page, nullptr) << function;
        const QScrollArea* area = nullptr;
        for (QWidget* around = page->parentWidget(); around && !area; around = around->parentWidget())
            area = qobject_cast<QScrollArea*>(around);
        ASSERT_NE(area, nullptr) << function;
        while (page->parentWidget() != area->widget())
            page = page->parentWidget();
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int press = 0; press < 30; ++press) {
                Press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                DeliverEvents();
                const QWidget* focused = QApplication::focusWidget();
                ASSERT_TRUE(focused && page->isAncestorOf(focused))
                    << function << " " << press << " " << (focused ? focused->objectName().toStdString() : "");
            }
        }
    }
    TypeKeys("6");
    EXPECT_FALSE(FindWindow("键盘精灵"));
}

TEST_F(HostedTrading, AnIndexCannotBeBought)
{
    Press(Qt::Key_F3);
    Answer("指数不能闪电买入");
    ChooseMenu("按卖一闪电买入");
}

TEST_F(HostedTrading, AnEditionMayStartTheShellInstead)
{
    Configure("WTHOST", "EXTERNWT", "1");
    QFile::link(BuiltFile("ordex"), HomePath("ordex"));
    Restart();
    Enter("WT");
    ASSERT_EQ(DesktopRequests().size(), 1U);
    EXPECT_TRUE(DesktopRequests()[0].target.contains("ordex"));
    EXPECT_EQ(DesktopRequests()[0].arguments, QStringList{"onlyone"});
    EXPECT_FALSE(g_embeddedOrderModule);
}

} // namespace
