// The trading window in a host of the test's own, with the practice centre behind it.
//
//     TEST_F(TradingJourney, TodaysTradesAreListed)
//     {
//         Start();                          // logged in, with the window shown
//         ChooseFunction("当日成交");        // a click in the tree; returns when the page is ready
//         Answer("确定...", Button::Ok);     // support/prompt_script.h: before the action that brings the box
//         ClickButton("...");
//         Settle();
//     }
#pragma once

#include "support/trading/trading_fixture.h"
#include "support/ui.h"
#include "trading/pages/page_host.h"
#include "trading/session/settings/trade_settings.h"

// As a host program would, it hands every event to QX_PreTransMsg and keeps the trading window fitted.
class TestHost : public QWidget, public MessageReceiver {
public:
    static constexpr int kCloseMessage = 10053;

    TestHost();
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    bool closeRequested = false;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class TradingJourney : public TradingFixture {
protected:
    ~TradingJourney() override;

    // LogIn and ShowWindow. Change settings files and the centre's options before, or the globals in between.
    void Start(const QString& account = kFirstAccount, const QByteArray& password = kPracticePassword);
    void ShowWindow();
    // Destroys the window, logs in again and shows a new one, as the next run of the program does.
    void Restart();
    // As the end of the program: the window is gone, and nobody is logged in.
    void Leave();
    TestHost& Host() { return *m_host; }

    // Clicks the first item of the shown tree whose text starts so, and settles.
    void ChooseFunction(const QString& text);
    // Clicks the folder's switch or drawer.
    void ChooseFolder(int index);
    // Picks the title bar's account line that contains the text, and settles.
    void ChooseAccount(const QString& text);
    // From the title bar's account menu; returns when the expected prompts have come.
    void ChooseAccountCommand(const QString& text);
    // Through the title bar's 添加其它帐户, as the user adds an account, answering the login dialog with the practice
    // password.
    void AddAccountInTheDialog(const QString& account);
    // Until no request is outstanding, the page is ready and all that was posted is delivered.
    void Settle();

    CTradeView& Page();
    QString TitleText();
    // Of the shown tree, groups included.
    QStringList FunctionTexts();

private:
    std::unique_ptr<TestHost> m_host;
};
