#include "journeys/trading/trading_journey.h"

#include "trading/controls/switch_bar.h"
#include "trading/controls/trade_message_dlg.h"
#include "trading/exports/qx.h"
#include "trading/window/title_bar.h"

#include <QMenu>
#include <QTest>
#include <QToolBox>
#include <QTreeWidget>

TestHost::TestHost()
{
    resize(1280, 600);
    qApp->installEventFilter(this);
}

MsgResult TestHost::ProcessMsg(int message, MsgParam, MsgParam)
{
    closeRequested |= message == kCloseMessage;
    return 0;
}

bool TestHost::eventFilter(QObject* receiver, QEvent* event)
{
    const qx_message message{receiver, event};
    return QX_PreTransMsg(&message);
}

void TestHost::resizeEvent(QResizeEvent*)
{
    QX_ArrangeWnd(0);
}

TradingJourney::~TradingJourney()
{
    m_host.reset();
}

void TradingJourney::Start(const QString& account, const QByteArray& password)
{
    if (const QString failure = TryLogIn(FormFor(account, password)); !failure.isEmpty())
        throw std::runtime_error("The login failed: " + failure.toStdString());
    ShowWindow();
}

void TradingJourney::ShowWindow()
{
    SetTradeMessageDialog(RunTradeMessageDlg);
    m_host = std::make_unique<TestHost>();
    QX_CreateAll(m_host.get(), TestHost::kCloseMessage);
    m_host->show();
    QX_ArrangeWnd(0);
    Settle();
    ShowAndActivate(*m_host);
}

void TradingJourney::Restart()
{
    const QString account = MainSession().login.account;
    Leave();
    Start(account);
}

void TradingJourney::Leave()
{
    m_host.reset();
    InitEnvironment(g_shellMode);
}

void TradingJourney::ChooseFunction(const QString& text)
{
    auto& tree = Get<QTreeWidget>("functionTree");
    const QTreeWidgetItem* item = tree.findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
    if (!item)
        throw std::runtime_error("The tree has no item " + text.toStdString());
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    Settle();
}

void TradingJourney::ChooseFolder(int index)
{
    if (auto* switches = qobject_cast<CSwitchBar*>(FindWidget("folderSwitches")))
        QTest::mouseClick(switches, Qt::LeftButton, {}, switches->ItemRect(index).center());
    else
        Get<QToolBox>("folderDrawers").setCurrentIndex(index);
    Settle();
}

void TradingJourney::ChooseAccount(const QString& text)
{
    Choose("accountSelector", text);
    Settle();
}

void TradingJourney::ChooseAccountCommand(const QString& text)
{
    Click("accountsMenu");
    auto& menu = Get<QMenu>("accountCommands");
    for (QAction* action : menu.actions())
        if (action->text() == text)
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    ASSERT_TRUE(Eventually(AllAnswered));
    ShowAndActivate(Host());
    Settle();
}

void TradingJourney::AddAccountInTheDialog(const QString& account)
{
    const WhenShown login("login", [&](QWidget&) {
        Type("account", account);
        Type("password", kPracticePassword);
        Type("verifyCode", Get("verifyPicture").property("code").toString());
        Press(Qt::Key_Return);
    });
    ChooseAccountCommand("添加其它帐户");
}

void TradingJourney::Settle()
{
    const auto idle = [] { return !IsRequestBusy() && (!CurrentPage() || CurrentPage()->IsReady()); };
    // A page may post itself a message whose handler sends the next request.
    for (int quietRounds = 0; quietRounds < 3;) {
        DeliverEvents();
        quietRounds = idle() ? quietRounds + 1 : 0;
        if (!Eventually(idle))
            throw std::runtime_error("The page stays busy");
    }
}

CTradeView& TradingJourney::Page()
{
    if (!CurrentPage())
        throw std::runtime_error("No page is open");
    return *CurrentPage();
}

QString TradingJourney::TitleText()
{
    return Get<CTradeTitleBar>("titleBar").Text();
}

QStringList TradingJourney::FunctionTexts()
{
    QStringList texts;
    for (QTreeWidgetItemIterator item(&Get<QTreeWidget>("functionTree")); *item; ++item)
        texts << (*item)->text(0);
    return texts;
}
