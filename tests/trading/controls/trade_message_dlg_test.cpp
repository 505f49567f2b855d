#include "libs/skin/look.h"
#include "libs/skin/soft_keyboard.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "support/environment.h"
#include "support/trading/trading_fixture.h"
#include "support/ui.h"
#include "trading/controls/password_confirm_dlg.h"
#include "trading/controls/trade_message_dlg.h"
#include "trading/session/settings/trade_settings.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

class MessageDlg : public TradingFixture {
protected:
    MessageDlg() { ApplyApplicationLook(); }

    static Button Run(const trade_message& message, std::function<void(QWidget&)> user)
    {
        const WhenShown shown("tradeMessage", std::move(user));
        return RunTradeMessageDlg(message);
    }

    trade_message order{
        .text =
            "操作类别: 买入\r\n证券代码: 600000 浦发银行\r\n委托价格: 10.50\r\n委托数量: 100\r\n\r\n是否发出该委托?",
        .caption = "交易确认",
        .buttons = TradeButtons::OkCancel,
        .icon = PromptIcon::Question,
        .passwordCheck = PasswordCheck::Order,
        .largeFont = true,
        .color = MessageColor::Red};
};

TEST_F(MessageDlg, ABoxThatComesWhileAnotherIsOpenWaitsForItsAnswer)
{
    const auto shownBoxes = [] {
        return std::ranges::count_if(QApplication::topLevelWidgets(), [](const QWidget* window) {
            return window->isVisible() && window->objectName() == "tradeMessage";
        });
    };
    QStringList seen;
    const WhenShown second("第二", [&](QWidget&) {
        seen << "第二";
        EXPECT_EQ(shownBoxes(), 1);
        ClickButton("确定");
    });
    const WhenShown first("第一", [&](QWidget&) {
        seen << "第一";
        // As an answer or a timer brings it, while the first is open; the user answers the first only then.
        QTimer::singleShot(0, [] { RunTradeMessageDlg({.text = "本次查询没有完成", .caption = "第二"}); });
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(shownBoxes(), 1);
            ClickButton("确定");
        });
    });
    RunTradeMessageDlg({.text = "连接已中断", .caption = "第一"});
    ASSERT_TRUE(Eventually([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, QStringList({"第一", "第二"}));
}

TEST_F(MessageDlg, EachModeGivesItsResults)
{
    const std::tuple<TradeButtons, const char*, Button, Button, Button> cases[] = {
        {TradeButtons::Ok, "确定", Button::Ok, Button::Ok, Button::Ok},
        {TradeButtons::OkCancel, "确定", Button::Ok, Button::Ok, Button::Cancel},
        {TradeButtons::YesNo, "是", Button::Yes, Button::Yes, Button::No},
        {TradeButtons::Relogin, "重新登录", Button::Retry, Button::Retry, Button::Cancel},
        {TradeButtons::Resend, "发送请求", Button::Yes, Button::No, Button::No},
    };
    for (const auto& [buttons, caption, clicked, entered, declined] : cases) {
        SCOPED_TRACE(caption);
        const trade_message message{.text = "<b>好</b>", .buttons = buttons};
        EXPECT_EQ(Run(message, [text = caption](QWidget&) { ClickButton(text); }), clicked);
        EXPECT_EQ(Run(message, [](QWidget&) { Press(Qt::Key_Return); }), entered);
        EXPECT_EQ(Run(message, [](QWidget&) { Press(Qt::Key_Escape); }), declined);
    }
}

TEST_F(MessageDlg, LineBreaksAtTheEndLeaveNoGapAboveTheButtons)
{
    QString shown;
    std::vector<int> heights;
    for (const char* end : {"", "\r\n\r\n"}) {
        Run({.text = QString("操作类别: 卖出\r\n股东代码: A100000002\r\n") + end}, [&](QWidget& box) {
            shown = Get<QLabel>("messageText", &box).text();
            heights.push_back(box.height());
            Press(Qt::Key_Return);
        });
        EXPECT_EQ(shown, "操作类别: 卖出\n股东代码: A100000002");
    }
    EXPECT_EQ(heights.front(), heights.back());
}

TEST_F(MessageDlg, ABoxThatGoesWithItsPageConfirmsNothing)
{
    order.parent = new QWidget;
    EXPECT_EQ(Run(order, [&](QWidget&) { delete order.parent; }), Button::Cancel);
}

TEST_F(MessageDlg, HoldsTheReaderOrClosesByItself)
{
    const auto read = [](QWidget& box) {
        Clock::Advance(2s);
        ClickButton("确定");
        EXPECT_TRUE(box.isVisible());
        EXPECT_TRUE(box.windowTitle().contains("保留 3 秒钟"));
        Screenshot(box, "trade_message_reading");
        Clock::Advance(3s);
        ClickButton("确定");
    };
    const QString longText = QString("请妥善保管您的认证口令,").repeated(20);
    EXPECT_EQ(Run({.text = longText, .timing = MessageTiming::MinimumReadingTime}, read), Button::Ok);
    EXPECT_EQ(Run({.text = "测试", .buttons = TradeButtons::OkCancel, .timing = MessageTiming::AutoClose},
                  [](QWidget&) { Clock::Advance(20s); }),
              Button::Ok);
}

TEST_F(MessageDlg, AnOrderPassesOnlyWithTheCurrentAccountsPassword)
{
    Centre().Customers().at(1).tradePassword = "222222";
    LogIn();
    ASSERT_EQ(TryLogIn(FormFor(kSecondAccount, "222222"), LoginStyle::AddAccount), "");
    SelectAccount(1);
    g_tradeSettings.checkOrderPassword = true;

    std::optional<WhenShown> again, right;
    const WhenShown wrong("密码确认", [&](QWidget& dialog) {
        Screenshot(dialog, "password_confirm");
        // Answered, the confirmation has made way for the password.
        EXPECT_EQ(FindWindow("tradeMessage"), nullptr);
        // Three wrong passwords bring the confirmation back, and the second check takes the current account's.
        again.emplace("tradeMessage", [&](QWidget&) {
            right.emplace("密码确认", [](QWidget&) {
                Click("neverAgain");
                ClickButton("密码键盘");
                for (int digit = 0; digit < 6; ++digit)
                    ClickButton("2", SoftKey_Window());
                PostMsg(SoftKey_Window()->parent(), UM_SOFTKEY_INPUT, 0, kSoftKeyDone);
            });
            ClickButton("确定");
        });
        Answer("请输入您的交易密码.");
        Press(Qt::Key_Return);
        for (int attempt = 0; attempt < 3; ++attempt) {
            Answer("密码错误,请核实!");
            TypeKeys(kPracticePassword);
            Press(Qt::Key_Return);
        }
    });
    const auto user = [&](QWidget& box) {
        Screenshot(box, "trade_message_order");
        ClickButton("确定");
    };
    SetIni(TradeSettingsPath(), "Other", "CHECKPWD", "1");
    EXPECT_EQ(Run(order, user), Button::Ok);
    EXPECT_EQ(SoftKey_Window(), nullptr);
    LoadServerOptions();
    EXPECT_EQ(Run(order, [](QWidget&) { ClickButton("确定"); }), Button::Ok);
}

// A click as the window system brings it, which a modal window would keep from the window under it.
bool TakesAClick(QPushButton& button)
{
    ShowAndActivate(button);
    bool clicked = false;
    QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
    QTest::mouseClick(button.windowHandle(), Qt::LeftButton, {}, button.rect().center());
    DeliverEvents();
    return clicked;
}

TEST_F(MessageDlg, ACancelledPasswordBringsTheConfirmationBackAndLeavesTheWindowsReady)
{
    LogIn();
    g_tradeSettings.checkOrderPassword = true;
    std::optional<WhenShown> again;
    const WhenShown cancel("密码确认", [&](QWidget&) {
        again.emplace("tradeMessage", [](QWidget&) { ClickButton("取消"); });
        ClickButton("取消");
    });
    EXPECT_EQ(Run(order, [](QWidget&) { ClickButton("确定"); }), Button::Cancel);
    ASSERT_TRUE(again);
    EXPECT_TRUE(Eventually([&] { return again->Done(); }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    QPushButton page("买入");
    EXPECT_TRUE(TakesAClick(page));
}

TEST_F(MessageDlg, TheQueryPasswordCheckOpensWithTwoBlankLines)
{
    LogIn();
    const WhenShown check("密码确认", [](QWidget& dialog) {
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        EXPECT_TRUE(std::ranges::any_of(labels, [](const QLabel* label) {
            return label->text().startsWith("\r\n\r\n    查询认证口令需要核实您的交易密码");
        }));
        ClickButton("取消");
    });
    EXPECT_FALSE(ConfirmTradePassword(ConfirmPurpose::SecurityService, nullptr));
}

// 下次不再提示 saves the choice, which waits for a folder that another program holds a moment: a confirmation whose
// dialog is closed during the wait, as a lock of the trading window closes it, or deleted, confirms nothing, and the
// choice is saved all the same.
TEST_F(MessageDlg, APasswordConfirmationTakenAwayDuringTheWaitForTheFolderConfirmsNothing)
{
    LogIn();
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "closed");
        SetIni(TradeSettingsPath(), "Other", "CHECKPWD", "1");
        const WhenShown confirm("密码确认", [&](QWidget& dialog) {
            Click("neverAgain");
            Get("confirmPassword").setFocus();
            TypeKeys(kPracticePassword);
            HeldFolder held(QFileInfo(TradeSettingsPath()).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { deleted ? delete &dialog : (void)dialog.close(); });
            Press(Qt::Key_Return);
            EXPECT_EQ(held.Waits(), 1);
        });
        EXPECT_FALSE(ConfirmTradePassword(ConfirmPurpose::Order, nullptr));
        EXPECT_EQ(Profile(TradeSettingsPath()).Int("Other", "CHECKPWD"), 0);
    }
}

TEST_F(MessageDlg, AQuickOrderUnlocksWithTheMainPassword)
{
    struct Window : TradeWindow {
        void Unlock() override { g_tradingLocked = false; }
        void RestoreFocus() override {}
    } window;
    LogIn();
    g_tradeWindow = &window;
    g_tradingLocked = true;
    order.passwordCheck = PasswordCheck::OrderOrUnlock;

    const WhenShown unlock("密码确认", [](QWidget&) {
        TypeKeys(kPracticePassword);
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(Run(order, [](QWidget&) { ClickButton("确定"); }), Button::Ok);
    EXPECT_FALSE(g_tradingLocked);
    g_tradeWindow = nullptr;
}

} // namespace
