#include "journeys/trading/special_journey.h"

#include "platform/files.h"
#include "support/environment.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/pages/page_host.h"
#include "trading/pages/page_messages.h"
#include "trading/session/trade_session.h"
#include "trading/special/parked_order_file.h"
#include "trading/special/parked_order_view.h"
#include "trading/special/parked_orders.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using practice::Fault;
using practice::Mishap;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using F = FieldId;

namespace {

struct typed_order {
    QString code;
    QString price;
    QString quantity;
    bool sells = false;
};

class ParkedOrderJourney : public SpecialJourney {
protected:
    void Open()
    {
        ChooseFunction("预埋单");
        Idle();
    }

    // Through the dialog, as the user would type it.
    void Add(const typed_order& order, const QString& picture = {})
    {
        const WhenShown dialog("添加埋单", [=](QWidget& window) {
            Type("code", order.code, &window);
            Press(Qt::Key_Return);
            ASSERT_TRUE(Eventually([&] { return !Get<QLabel>("last", &window).text().isEmpty(); }));
            if (order.sells)
                Get<QRadioButton>("sell", &window).click();
            // The last price, unless the order names one.
            Type("price", order.price.isEmpty() ? Get<QLabel>("last", &window).text() : order.price, &window);
            Type("quantity", order.quantity, &window);
            if (!picture.isEmpty())
                Screenshot(window, picture);
            Click("ok", &window);
        });
        Click("add");
        Idle();
    }

    static CQueryListCtrl& List() { return Get<CQueryListCtrl>("parkedOrders"); }

    static QStringList Column(int column) { return SpecialJourney::Column("parkedOrders", column); }

    void AddThree()
    {
        Add({"600000", "", "100"}, "parked_order_edit");
        Add({"600036", "", "200", true});
        Add({"000001", "", "300"});
    }

    // All three ticked, and the centre set to refuse the second.
    void TickThreeOfWhichTheSecondIsRefused()
    {
        SetIni(TradeSettingsPath(), "Other", "GPAUTOCONFIRM", "0");
        Start();
        Open();
        AddThree();
        Click("checkAll");
        Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::Order), 1, 1);
    }
};

TEST_F(ParkedOrderJourney, SendsTheTickedOrdersOnceAndKeepsOnlyTheRefused)
{
    SetIni(TradeSettingsPath(), "Other", "GPAUTOCONFIRM", "0");
    Start();
    Open();
    AddThree();
    ASSERT_THAT(Column(2), ElementsAre("600000", "600036", "000001"));

    Restart();
    Open();
    EXPECT_THAT(Column(2), ElementsAre("600000", "600036", "000001"));
    EXPECT_THAT(Column(1), ElementsAre("买入", "卖出", "买入"));
    Screenshot(*Page().window(), "parked_orders");

    Click("checkAll");
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::Order), 1, 1);
    Answer("你确定要发送这些预埋单吗?");
    Answer("预埋单交易完成,总共交易次数3,成功2次,\r\n证券系统返回的可能原因:");
    AnswerAllOthers(Button::Ok);
    Click("send");
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr(practice::TradingCentre::kMishapText));
    EXPECT_THAT(Sent(F::Code), ElementsAre("600000", "600036", "000001"));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100", "200", "300"));
    EXPECT_THAT(Column(2), ElementsAre("600036"));
    EXPECT_EQ(LoadParkedOrders(CurrentSession().account).size(), 1u);
    EXPECT_FALSE(g_batchRunning);

    // Enter on the list opens the order to be changed; it never sends one.
    const WhenShown change("修改埋单", [](QWidget& window) {
        EXPECT_EQ(Get<QLineEdit>("code", &window).text(), "600036");
        EXPECT_TRUE(Get<QRadioButton>("sell", &window).isChecked());
        Click("cancel", &window);
    });
    List().setFocus();
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Sent(F::Code).size(), 3);
}

// The answer to the report decides only whether the list is loaded again: what the centre accepted has left the file
// and the list either way, and never goes out a second time.
TEST_F(ParkedOrderJourney, AcceptedOrdersLeaveTheFileAlsoWhenTheListIsNotRefreshed)
{
    TickThreeOfWhichTheSecondIsRefused();
    Answer("你确定要发送这些预埋单吗?");
    Answer("是否需要刷新?(点\"确定\"刷新,点\"取消\"不刷新)", Button::Cancel);
    Click("send");
    Idle();
    EXPECT_THAT(Sent(F::Code), ElementsAre("600000", "600036", "000001"));
    const std::vector<parked_order> kept = LoadParkedOrders(CurrentSession().account);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().code.Text(), "600036");
    // The refused order stays as the batch left it: marked and unticked.
    ASSERT_THAT(Column(2), ElementsAre("600036"));
    EXPECT_EQ(List().Row(0).mark, RowMark::Highlighted);
    EXPECT_TRUE(List().CheckedRows().empty());

    Answer("请选择你要发送的交易单!");
    Click("send");
    Idle();
    EXPECT_EQ(Sent(F::Code).size(), 3);

    // The row that stayed sends its own record.
    Click("checkAll");
    Answer("你确定要以股东 ");
    Answer("预埋单交易完成,总共交易次数1,成功1次,", Button::Cancel);
    Click("send");
    Idle();
    EXPECT_THAT(Sent(F::Code), ElementsAre("600000", "600036", "000001", "600036"));
    EXPECT_EQ(List().RowCount(), 0);
    EXPECT_TRUE(LoadParkedOrders(CurrentSession().account).empty());
}

// The fate of each order is in the file before the report asks anything: when the accepted orders cannot then leave
// it, they stay marked as sent, and no path of the page sends them again.
TEST_F(ParkedOrderJourney, AnAcceptedOrderThatTheFileCouldNotLoseCannotGoAgain)
{
    TickThreeOfWhichTheSecondIsRefused();
    std::optional<FullDisk> full;
    QStringList statesAtTheReport;
    Answer("你确定要发送这些预埋单吗?");
    Answer("预埋单交易完成,总共交易次数3,成功2次,", Button::Ok, [&] {
        for (const parked_order& order : LoadParkedOrders(CurrentSession().account))
            statesAtTheReport << ParkedStateText(order.State());
        full.emplace();
    });
    Answer("删除文件内容失败!没有真正删除!");
    Click("send");
    Idle();
    full.reset();
    EXPECT_THAT(statesAtTheReport, ElementsAre("已发送", "未发送", "已发送"));
    EXPECT_THAT(Column(8), ElementsAre("已发送", "未发送", "已发送"));
    EXPECT_EQ(List().Row(0).mark, RowMark::Done);
    Click("checkAll");
    EXPECT_THAT(List().CheckedRows(), ElementsAre(1));
    Answer("你确定要以股东 ");
    Answer("预埋单交易完成,总共交易次数1,成功1次,");
    Click("send");
    Idle();
    EXPECT_THAT(Sent(F::Code), ElementsAre("600000", "600036", "000001", "600036"));
    EXPECT_THAT(Column(2), ElementsAre("600000", "000001"));
}

// A file with stray bytes, kept as it is when the list is read; an order sent from it, whose record the file then
// cannot lose. After 刷新, after leaving the page and after a restart the order is still marked as sent, and goes
// neither by 全选 nor when ticked by hand.
TEST_F(ParkedOrderJourney, AnOrderSentFromADamagedFileNeverGoesAgain)
{
    Start();
    Open();
    Add({"600036", "", "100"});
    Leave();
    const QString path = ParkedOrderPath(ParkedKind::Stock, kFirstAccount);
    ASSERT_TRUE(SaveFile(path, ReadFile(path).value() + "xyz"));
    Start();
    // The question comes as the list is read, before anything can be ticked.
    Answer("3个字节", Button::Cancel);
    Open();
    ASSERT_THAT(Column(2), ElementsAre("600036"));
    EXPECT_THAT(Column(8), ElementsAre("未发送"));
    List().SetRowCheck(0, true);
    std::optional<FullDisk> full;
    Answer("你确定要以股东 ");
    Answer("预埋单交易完成,总共交易次数1,成功1次,", Button::Cancel, [&] { full.emplace(); });
    Answer("删除文件内容失败!没有真正删除!");
    Click("send");
    Idle();
    full.reset();
    ASSERT_EQ(Sent(F::Code).size(), 1);
    EXPECT_TRUE(ReadFile(path)->endsWith("xyz"));

    const struct {
        const char* what;
        std::function<void()> step;
    } paths[] = {
        {"刷新", [] { emit List().RefreshRequested(); }},
        {"leaving the page",
         [this] {
             ChooseFunction("买入");
             Open();
         }},
        {"restart",
         [this] {
             Restart();
             Open();
         }},
    };
    for (const auto& each : paths) {
        SCOPED_TRACE(each.what);
        Answer("3个字节", Button::Cancel);
        each.step();
        Idle();
        ASSERT_THAT(Column(8), ElementsAre("已发送"));
        EXPECT_EQ(List().Row(0).mark, RowMark::Done);
        Click("checkAll");
        EXPECT_TRUE(List().CheckedRows().empty());
        List().SetRowCheck(0, true); // by hand, as for deleting it
        Answer("这笔预埋单已经发送,不能再次发送!");
        Click("send");
        Idle();
        EXPECT_EQ(Sent(F::Code).size(), 1);
    }
    // Deleted, it goes; the bytes after it stay until the user lets them go.
    List().SetRowCheck(0, true);
    Answer("你确定要撤消该埋单吗?");
    Answer("3个字节", Button::Ok);
    Click("delete");
    Idle();
    EXPECT_EQ(List().RowCount(), 0);
    EXPECT_EQ(ReadFile(path)->size(), 0);
}

// The centre placed the order, and its answer never came: the line was dropped in its place, or the program went
// before it arrived. The order stays as of unknown fate, and goes again only when the user, sent to the day's orders,
// says so.
TEST_F(ParkedOrderJourney, AnOrderWithoutAnAnswerGoesAgainOnlyWhenTheUserHasCheckedTheDaysOrders)
{
    const struct {
        const char* what;
        Fault fault;
    } cases[] = {{"the line dropped", Fault::Drop}, {"the program gone first", Fault::Hold}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        SetIni(TradeSettingsPath(), "Other", "GPAUTOCONFIRM", "0");
        Start();
        const qsizetype before = Sent(F::Code).size();
        Open();
        Add({"600000", "", "100"});
        List().SetRowCheck(0, true);
        Centre().Inject(each.fault, Centre().CodeOf(StructId::Order));
        Answer("你确定要以股东");
        if (each.fault == Fault::Drop) {
            Answer("其中1笔委托没有收到应答,可能已经委托成功,请查询当日委托!");
            AnswerAllOthers(Button::Ok);
            Click("send");
            ASSERT_TRUE(Prompted("没有收到应答"));
            Idle();
        } else {
            Click("send");
            ASSERT_TRUE(Eventually([&] { return Sent(F::Code).size() == before + 1; }));
        }
        ASSERT_EQ(Sent(F::Code).size(), before + 1);
        Restart();
        Centre().ReleaseHeld();
        Open();
        ASSERT_THAT(Column(8), ElementsAre("状态未知"));
        Click("checkAll");
        EXPECT_TRUE(List().CheckedRows().empty());
        List().SetRowCheck(0, true);
        Answer("这笔预埋单已经发出,但没有收到应答,可能已经委托成功.\r\n请先查询当日委托", Button::Cancel);
        Click("send");
        Idle();
        EXPECT_EQ(Sent(F::Code).size(), before + 1);
        EXPECT_TRUE(List().CheckedRows().empty());

        List().SetRowCheck(0, true);
        Answer("请先查询当日委托");
        Answer("你确定要以股东");
        Answer("预埋单交易完成,总共交易次数1,成功1次,");
        Click("send");
        Idle();
        EXPECT_EQ(Sent(F::Code).size(), before + 2);
        EXPECT_TRUE(LoadParkedOrders(CurrentSession().account).empty());
        Leave();
        QFile::remove(ParkedOrderPath(ParkedKind::Stock, kFirstAccount));
    }
}

// Keeping a file with stray bytes as it is goes back to what the user was doing: the order as typed in its dialog,
// the rows as ticked. With the user's word the same step saves.
TEST_F(ParkedOrderJourney, KeepingADamagedFileGoesBackToTheOrderAsTyped)
{
    Start();
    Open();
    Add({"600000", "", "100"});
    const QString path = ParkedOrderPath(ParkedKind::Stock, CurrentSession().account);
    const auto quantities = [this] {
        QStringList shown;
        for (const parked_order& order : LoadParkedOrders(CurrentSession().account))
            shown << QString::number(order.quantity);
        return shown;
    };
    // Typed into the dialog, declined, looked at, and then saved.
    const auto typeTwice = [&](const QString& caption, const char* field, const QString& typed) {
        return WhenShown(caption, [=, this](QWidget& window) {
            // A stored order's dialog takes its OK once the quote of its code is in.
            ASSERT_TRUE(Eventually([&] { return Get<QPushButton>("ok", &window).isEnabled(); }));
            if (QString(field) == "code") {
                Type("code", typed, &window);
                Press(Qt::Key_Return);
                ASSERT_TRUE(Eventually([&] { return !Get<QLabel>("last", &window).text().isEmpty(); }));
                Type("price", Get<QLabel>("last", &window).text(), &window);
                Type("quantity", "200", &window);
            } else {
                Type(field, typed, &window);
            }
            const QByteArray damaged = ReadFile(path).value();
            Answer("3个字节", Button::Cancel);
            Click("ok", &window);
            Idle();
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(Get<QLineEdit>(field, &window).text(), typed);
            EXPECT_EQ(Get<QLabel>("status", &window).text(), "就绪.");
            EXPECT_EQ(ReadFile(path).value(), damaged);
            Answer("3个字节", Button::Ok);
            Click("ok", &window);
        });
    };
    const struct {
        const char* what;
        std::function<void()> step;
        QStringList after;
    } cases[] = {
        {"add",
         [&] {
             const WhenShown dialog = typeTwice("添加埋单", "code", "600036");
             Click("add");
         },
         {"100", "200"}},
        {"change",
         [&] {
             const WhenShown dialog = typeTwice("修改埋单", "quantity", "500");
             List().selectRow(1);
             Click("modify");
         },
         {"100", "500"}},
        {"delete",
         [&] {
             Click("checkAll");
             Answer("你确定要撤消所有埋单吗?");
             Answer("3个字节", Button::Cancel);
             Click("delete");
             Idle();
             EXPECT_EQ(List().CheckedRows().size(), 2u);
             Answer("你确定要撤消所有埋单吗?");
             Answer("3个字节", Button::Ok);
             Click("delete");
         },
         {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        ASSERT_TRUE(SaveFile(path, ReadFile(path).value() + QByteArray(3, 'x')));
        each.step();
        Idle();
        EXPECT_EQ(quantities(), each.after);
        EXPECT_EQ(List().RowCount(), each.after.size());
        EXPECT_EQ(ReadFile(path)->size(), each.after.size() * qsizetype(sizeof(parked_order)));
    }
}

TEST_F(ParkedOrderJourney, EachAccountSeesOnlyItsOwnOrders)
{
    parked_order first;
    first.code = "600000";
    first.quantity = 100;
    first.price = 9.5F;
    ASSERT_TRUE(AppendParkedOrder(kFirstAccount, first));
    Start(kSecondAccount);
    Open();
    EXPECT_EQ(List().RowCount(), 0);
    Add({"000001", "", "300"});
    EXPECT_THAT(Column(2), ElementsAre("000001"));
    EXPECT_EQ(LoadParkedOrders(kFirstAccount).size(), 1u);
}

TEST_F(ParkedOrderJourney, AnAccountSwitchShowsAndChangesTheNewAccountsOrders)
{
    parked_order second;
    second.code = "600036";
    second.quantity = 200;
    second.price = 30.5F;
    ASSERT_TRUE(AppendParkedOrder(kSecondAccount, second));
    Start();
    Open();
    Add({"600000", "", "100"});
    LogInThroughTheTitleBar(kSecondAccount);
    EXPECT_THAT(Column(2), ElementsAre("600036"));
    Add({"000001", "", "300"});
    EXPECT_THAT(Column(2), ElementsAre("600036", "000001"));
    EXPECT_EQ(LoadParkedOrders(kFirstAccount).size(), 1u);
    EXPECT_EQ(LoadParkedOrders(kSecondAccount).size(), 2u);
    ChooseAccount(kFirstAccount);
    EXPECT_THAT(Column(2), ElementsAre("600000"));
}

TEST_F(ParkedOrderJourney, ALostLineEndsTheBatchAndKeepsWhatWasNotAccepted)
{
    SetIni(TradeSettingsPath(), "Other", "GPAUTOCONFIRM", "0");
    Start();
    Open();
    AddThree();
    Click("checkAll");
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Order), 1, 1);
    Answer("你确定要发送这些预埋单吗?");
    AnswerAllOthers(Button::Ok);
    Click("send");
    ASSERT_TRUE(Prompted("预埋单交易完成"));
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr("总共交易次数2,成功1次,\r\n其中1笔委托没有收到应答"));
    EXPECT_THAT(Sent(F::Code), ElementsAre("600000", "600036"));
    EXPECT_EQ(LoadParkedOrders(CurrentSession().account).size(), 2u);
    EXPECT_THAT(Column(8), ElementsAre("状态未知", "未发送")); // the second went out, the third never did
    EXPECT_FALSE(g_batchRunning);
    EXPECT_FALSE(IsRequestBusy());
}

TEST_F(ParkedOrderJourney, ASilentCentreFailsTheOrderOnceItIsOverdue)
{
    SetIni(TradeSettingsPath(), "Other", "GPAUTOCONFIRM", "0");
    Start();
    Open();
    Add({"600000", "", "100"});
    List().SetRowCheck(0, true);
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::Order));
    Answer("你确定要以股东");
    AnswerAllOthers(Button::Ok);
    Click("send");
    ASSERT_TRUE(Eventually([this] { return Centre().Requests(StructId::Order).size() == 1 && IsRequestBusy(); }));
    EXPECT_FALSE(Get<QPushButton>("send").isEnabled()); // nothing more while the batch runs
    Clock::Advance(g_tradeSettings.answerTimeout);
    ASSERT_TRUE(Prompted("总共交易次数1,成功0次"));
    Idle();
    EXPECT_EQ(Sent(F::Code).size(), 1);
    EXPECT_THAT(Column(8), ElementsAre("状态未知"));
    EXPECT_FALSE(g_batchRunning);
}

} // namespace

namespace {

// A second window on the same account and file, as the shell beside the terminal's trading bar: its own page, which
// shows the list as it read it.
struct other_window {
    CParkedOrderView page{PageId::ParkedOrders};

    other_window()
    {
        page.resize(800, 400);
        page.show();
        page.ProcessMsg(UM_PAGE_REFRESH, 0, 0);
    }
    CQueryListCtrl& List() { return Get<CQueryListCtrl>("parkedOrders", &page); }
    QStringList Column(int column) { return CellsOf(List(), column); }

    static QStringList CellsOf(CQueryListCtrl& list, int column)
    {
        QStringList cells;
        for (int row = 0; row < list.RowCount(); ++row)
            cells << list.GetCellText(row, column);
        return cells;
    }
};

// Two windows on one account: what one of them sent, is sending or changed never goes from the other, nor is it
// changed or deleted there; the other says why and shows the file.
TEST_F(ParkedOrderJourney, AnOrderThatAnotherWindowSentOrChangedIsLeftAsTheFileHasIt)
{
    SetIni(TradeSettingsPath(), "Other", "GPAUTOCONFIRM", "0");
    Start();
    Open();
    Add({"600000", "", "200"});
    Add({"600036", "", "100"});
    other_window other;
    ASSERT_THAT(other.Column(2), ElementsAre("600000", "600036"));
    auto& mine = Get<CQueryListCtrl>("parkedOrders", &Page());

    // Sent from here while this window's report is still open.
    mine.SetRowCheck(0, true);
    other.List().SetRowCheck(0, true);
    Answer("你确定要以股东 ");
    Answer("你确定要以股东 ");
    Answer("这笔预埋单已经在另一个窗口发送,这次没有发送!");
    Answer("预埋单交易完成,总共交易次数1,成功1次,", Button::Ok, [&] { Click("send", &other.page); });
    Click("send", &Page());
    Idle();
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_THAT(Sent(F::Code), ElementsAre("600000"));
    EXPECT_THAT(other.Column(2), ElementsAre("600036"));

    // Changed here; the other window's copy is no longer what the file holds.
    const WhenShown change("修改埋单", [](QWidget& window) {
        ASSERT_TRUE(Eventually([&] { return Get<QWidget>("ok", &window).isEnabled(); }));
        Type("quantity", "300", &window);
        Click("ok", &window);
    });
    Click("modify", &Page());
    Idle();
    ASSERT_THAT(other_window::CellsOf(mine, 4), ElementsAre("300"));
    other.List().SetRowCheck(0, true);
    Answer("你确定要撤消该埋单吗?");
    Answer("这笔预埋单在另一个窗口已有变动(发送、修改或删除),没有删除!");
    Click("delete", &other.page);
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_THAT(other.Column(4), ElementsAre("300"));
    EXPECT_EQ(LoadParkedOrders(CurrentSession().account).size(), 1u);

    // Sent here to the end; the other window's change of it is not kept.
    mine.SetRowCheck(0, true);
    Answer("你确定要以股东 ");
    Answer("预埋单交易完成,总共交易次数1,成功1次,");
    Click("send", &Page());
    Idle();
    const WhenShown stale("修改埋单", [](QWidget& window) {
        ASSERT_TRUE(Eventually([&] { return Get<QWidget>("ok", &window).isEnabled(); }));
        Type("quantity", "400", &window);
        Click("ok", &window);
    });
    Answer("这笔预埋单在另一个窗口已有变动(发送、修改或删除),这次的修改没有保存!");
    Click("modify", &other.page);
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_EQ(other.List().RowCount(), 0);
    EXPECT_TRUE(LoadParkedOrders(CurrentSession().account).empty());
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("200", "300"));
}

// Deleting ticked orders waits for a folder that another program holds a moment. The events of the wait let in another
// window's deletion, which joins the wait, and a timer that leaves trading and takes the window's pages away: both
// orders leave the file, the page goes once the wait is over, and nothing more is asked.
TEST_F(ParkedOrderJourney, DeletionsDuringOneWaitForTheFolderAllGoWhateverBecomesOfTheWindow)
{
    Start();
    Open();
    for (const char* code : {"600000", "600036", "000001"})
        Add({code, "", "100"});
    const QString account = CurrentSession().account;
    other_window other;
    const QPointer page(&Page());
    Get<CQueryListCtrl>("parkedOrders", page).SetRowCheck(0, true);
    other.List().SetRowCheck(2, true);
    Answer("你确定要撤消第1个埋单吗?");
    Answer("你确定要撤消第3个埋单吗?");
    {
        HeldFolder held(QFileInfo(ParkedOrderPath(ParkedKind::Stock, account)).absolutePath(),
                        HeldFolder::Hold::AMoment);
        held.DuringWait([&] {
            held.DuringWait(ExitTrading);
            Click("delete", &other.page);
        });
        Click("delete", page);
        EXPECT_EQ(held.Waits(), 1);
    }
    EXPECT_TRUE(Eventually([&] { return !page; }));
    EXPECT_TRUE(AllAnswered()) << Prompts();
    const std::vector<parked_order> left = LoadParkedOrders(account);
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].code.Text(), "600036");
}

// A deletion that another program's hold of the folder refuses says why, and the order stays.
TEST_F(ParkedOrderJourney, ADeletionThatTheFolderRefusesSaysWhyAndLeavesTheOrder)
{
    Start();
    Open();
    Add({"600000", "", "100"});
    Get<CQueryListCtrl>("parkedOrders", &Page()).SetRowCheck(0, true);
    Answer("你确定要撤消该埋单吗?");
    Answer("不能删除!\n另一个程序正在写入这个文件夹");
    {
        const HeldFolder held(QFileInfo(ParkedOrderPath(ParkedKind::Stock, CurrentSession().account)).absolutePath());
        Click("delete", &Page());
        EXPECT_EQ(held.Waits(), 1);
    }
    EXPECT_TRUE(Eventually(AllAnswered)) << Prompts();
    EXPECT_EQ(LoadParkedOrders(CurrentSession().account).size(), 1U);
    EXPECT_THAT(Column(2), ElementsAre("600000"));
}

// Sent here, and an earlier row deleted in another window while this one's report is open: what the centre accepted
// leaves the file, found as its mark left it, and its unsent twin stays. A third window, which still shows the file as
// it was, tries the row that went out: the twin stands at its index now, but it says that its row went out elsewhere
// and sends nothing.
TEST_F(ParkedOrderJourney, AnAcceptedOrderLeavesTheFileByItselfAndAStaleWindowSendsNotItsTwin)
{
    SetIni(TradeSettingsPath(), "Other", "GPAUTOCONFIRM", "0");
    Start();
    Open();
    for (const char* quantity : {"100", "700", "700"})
        Add({"600000", "", quantity});
    other_window deleting;
    other_window stale;
    auto& mine = Get<CQueryListCtrl>("parkedOrders", &Page());
    mine.SetRowCheck(1, true);
    Answer("你确定要以股东 ");
    Answer("你确定要撤消第1个埋单吗?");
    Answer("你确定要以股东 ");
    Answer("这笔预埋单已经在另一个窗口发送,这次没有发送!");
    Answer("预埋单交易完成,总共交易次数1,成功1次,", Button::Ok, [&] {
        deleting.List().SetRowCheck(0, true);
        Click("delete", &deleting.page);
        stale.List().SetRowCheck(1, true);
        Click("send", &stale.page);
    });
    Click("send", &Page());
    Idle();
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("700"));
    const std::vector<parked_order> left = LoadParkedOrders(CurrentSession().account);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].quantity, 700);
    EXPECT_EQ(left[0].State(), ParkedState::Unsent);
    // Each window shows the file as it is: the twin, which may go.
    EXPECT_THAT(other_window::CellsOf(mine, 4), ElementsAre("700"));
    EXPECT_THAT(other_window::CellsOf(mine, 8), ElementsAre("未发送"));
    EXPECT_THAT(stale.Column(8), ElementsAre("未发送"));
}

// The other window's report removed a row before this one's: both orders accepted here leave the file all the same.
TEST_F(ParkedOrderJourney, AcceptedOrdersLeaveTheFileAfterTheOtherWindowsReportRemovedARowFirst)
{
    SetIni(TradeSettingsPath(), "Other", "GPAUTOCONFIRM", "0");
    Start();
    Open();
    AddThree();
    List().SetRowCheck(1, true);
    List().SetRowCheck(2, true);
    Answer("你确定要发送这些预埋单吗?");
    // The other program sends the first, and its report takes it out of the file.
    Answer("预埋单交易完成,总共交易次数2,成功2次,", Button::Ok, [&] {
        const QString account = CurrentSession().account;
        std::vector<parked_order> read = LoadParkedOrders(account);
        read[0] = *ClaimParkedOrder(account, read, 0).stored;
        ASSERT_TRUE(SetParkedOrderState(account, 0, read[0], ParkedState::Sent));
        read[0].sent = uint8_t(ParkedState::Sent);
        ASSERT_EQ(DeleteAcceptedParkedOrders(account, read, {0}), ParkedWrite::Written);
    });
    Click("send", &Page());
    Idle();
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_THAT(Sent(F::Code), ElementsAre("600036", "000001"));
    EXPECT_TRUE(LoadParkedOrders(CurrentSession().account).empty());
    EXPECT_EQ(List().RowCount(), 0);
}

// 确定 shows the file also when nothing was accepted: here another program marked the other order meanwhile.
TEST_F(ParkedOrderJourney, TheReportsOkShowsTheFileAlsoWhenNothingWasAccepted)
{
    SetIni(TradeSettingsPath(), "Other", "GPAUTOCONFIRM", "0");
    Start();
    Open();
    Add({"600000", "", "100"});
    Add({"600036", "", "200"});
    List().SetRowCheck(0, true);
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::Order));
    Answer("你确定要以股东 ");
    Answer("预埋单交易完成,总共交易次数1,成功0次,", Button::Ok, [&] {
        const QString account = CurrentSession().account;
        EXPECT_EQ(ClaimParkedOrder(account, LoadParkedOrders(account), 1).result, ParkedWrite::Written);
    });
    Click("send");
    Idle();
    EXPECT_THAT(Column(8), ElementsAre("未发送", "状态未知"));
}

// The file takes no mark: nothing goes out, and the user is told so and why, also in the report of what did.
TEST_F(ParkedOrderJourney, AnOrderWhoseMarkCannotBeWrittenIsToldAsNotSent)
{
    SetIni(TradeSettingsPath(), "Other", "GPAUTOCONFIRM", "0");
    Start();
    Open();
    Add({"600000", "", "100"});
    Add({"600036", "", "200"});
    {
        const FullDisk full;
        List().SetRowCheck(0, true);
        Answer("你确定要以股东 ");
        Answer("写入文件失败!文件超出了允许的大小");
        Click("send");
        Idle();
        EXPECT_THAT(Prompts(), HasSubstr("发送状态不能记入预埋单文件,预埋单没有发送."));
        EXPECT_THAT(Prompts(), Not(HasSubstr("预埋单交易完成")));
        EXPECT_TRUE(Sent(F::Code).empty());
    }
    // The first goes, and the disk is full before the second.
    Click("checkAll");
    Centre().Inject(Fault::Hold, Centre().CodeOf(StructId::Order));
    std::optional<FullDisk> full;
    Answer("你确定要发送这些预埋单吗?");
    Answer("写入文件失败!文件超出了允许的大小");
    Answer("预埋单交易完成,总共交易次数1,成功1次,\r\n另有1笔预埋单没有发送:发送状态不能记入预埋单文件(文件超出了允许"
           "的大小).",
           Button::Cancel, [&] { full.reset(); });
    Click("send");
    ASSERT_TRUE(Eventually([&] { return Sent(F::Code).size() == 1; }));
    full.emplace();
    Centre().ReleaseHeld();
    Idle();
    EXPECT_THAT(Sent(F::Code), ElementsAre("600000"));
    EXPECT_THAT(Column(2), ElementsAre("600036"));
}

} // namespace
