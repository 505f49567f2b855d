#include "journeys/trading/trading_journey.h"

#include "platform/profile.h"
#include "support/environment.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/pages/page_table.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using practice::Fault;
using practice::Mishap;
using testing::ElementsAre;
using testing::HasSubstr;
using F = FieldId;

namespace {

// The first customer's Shanghai shareholders, in the order of the account's list.
constexpr char kFirst[] = "A100000001";
constexpr char kSecond[] = "A100000002";
constexpr char kThird[] = "A100000003";

class BatchJourney : public TradingJourney {
protected:
    void Open(PageId id, const QString& mode, const QString& code)
    {
        OpenPage(id, "批量");
        Idle();
        Choose("mode", mode);
        Type("code", code);
        Idle();
        ASSERT_FALSE(Get<QLineEdit>("price").text().isEmpty());
    }

    void Idle()
    {
        Settle();
        ASSERT_TRUE(Eventually([this] { return AllAnswered() && Page().IsReady() && !IsRequestBusy(); }));
        Settle();
    }

    void Run(const QString& start, const QString& count)
    {
        Type("start", start);
        Type("count", count);
    }

    void Order(const QString& quantity)
    {
        Type("quantity", quantity);
        Press(Qt::Key_Return);
        Idle();
    }

    QStringList Sent(F field)
    {
        QStringList values;
        for (const auto& request : Centre().Requests(StructId::Order))
            values << request.Text(field);
        return values;
    }

    static std::string Prompts() { return PromptTexts().join('\n').toStdString(); }

    // Accepts the shareholder dialog once the shares in it are those.
    static WhenShown AcceptShares(const QStringList& expected, const QString& picture = {})
    {
        return WhenShown("选择批量操作的股东", [=](QWidget& dialog) {
            auto& list = Get<CQueryListCtrl>("holders", &dialog);
            QStringList shares;
            for (int row = 0; row < list.RowCount(); ++row) {
                shares << list.GetCellText(row, 1);
                EXPECT_EQ(list.Row(row).color, QColor(Qt::blue)) << row; // every cell
            }
            EXPECT_EQ(shares, expected);
            if (!picture.isEmpty())
                Screenshot(dialog, picture);
            Click("ok", &dialog);
        });
    }
};

TEST_F(BatchJourney, BuysForChosenShareholdersAsTheDialogSpreadsTheTotal)
{
    Start();
    Open(PageId::BatchBuy, "选择股东", "600000");
    Screenshot(*Page().window(), "batch_buy");
    const WhenShown dialog = AcceptShares({"400", "300", "300"}, "batch_holders");
    Answer("操作类别: 批量买入\r\n股票代码: 600000  浦发银行\r\n委托价格: " + Get<QLineEdit>("price").text() +
           "\r\n委托总量: 1000股");
    Answer("批量股东交易请求提交成功,成功次数3");
    Order("1000");
    EXPECT_THAT(Sent(F::HolderCode), ElementsAre(kFirst, kSecond, kThird));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("400", "300", "300"));
    EXPECT_EQ(Get<QLineEdit>("code").text(), "");
}

// 全选中 and 全不选 change nothing where every row already is as they would make it: a share typed by hand stays.
TEST_F(BatchJourney, CheckingAllRowsThatAreCheckedKeepsTheSharesTyped)
{
    Start();
    Open(PageId::BatchBuy, "选择股东", "600000");
    const WhenShown dialog("选择批量操作的股东", [](QWidget& box) {
        auto& list = Get<CQueryListCtrl>("holders", &box);
        const auto shares = [&] {
            QStringList texts;
            for (int row = 0; row < list.RowCount(); ++row)
                texts << list.GetCellText(row, 1);
            return texts;
        };
        emit list.CellEdited(list.Row(0).key, 1, "200");
        ASSERT_EQ(shares(), QStringList({"200", "300", "300"}));
        Click("checkAll", &box);
        EXPECT_EQ(shares(), QStringList({"200", "300", "300"}));
        Click("ok", &box);
    });
    Answer("操作类别: 批量买入");
    Answer("成功次数3");
    Order("1000");
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("200", "300", "300"));
}

TEST_F(BatchJourney, AModeThatCannotBeRememberedIsToldAndHoldsForTheRun)
{
    Start();
    OpenPage(PageId::BatchSell, "批量");
    Idle();
    {
        const FullDisk full;
        Answer("设置文件写入失败,这些设置只在本次运行中有效!\n文件超出了允许的大小");
        Choose("mode", "总量卖出");
        Idle();
    }
    EXPECT_EQ(Get<QComboBox>("mode").currentText(), "总量卖出");
    EXPECT_EQ(Profile(TradeSettingsPath()).Int("OTHER", "PLFSS", -1), -1);
    ChooseFunction("买入");
    OpenPage(PageId::BatchSell, "批量");
    Idle();
    EXPECT_EQ(Get<QComboBox>("mode").currentText(), "总量卖出");
}

TEST_F(BatchJourney, BuysTheSameQuantityForARunOfShareholders)
{
    Start();
    Open(PageId::BatchBuy, "均量买入", "600000");
    EXPECT_EQ(Get<QLabel>("accounts").text(), "3");
    Run("5", "9"); // cut to what the market has
    EXPECT_EQ(Get<QLineEdit>("start").text(), "3");
    EXPECT_EQ(Get<QLineEdit>("count").text(), "1");
    Run("2", "2");
    Answer("起始序号: 2\r\n帐号个数: 2");
    Answer("均量买入交易请求提交成功,成功次数2");
    Order("100");
    EXPECT_THAT(Sent(F::HolderCode), ElementsAre(kSecond, kThird));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100", "100"));
}

TEST_F(BatchJourney, LotsGoOutAsSheetsForEveryShareholderEveryTime)
{
    Start();
    g_serverOptions.shanghaiBondUnit = 1;
    g_tradeSettings.cleanAfterOrder = false;
    Open(PageId::BatchBuy, "均量买入", "010107");
    Run("1", "2");
    Answer("委托数量: 5手");
    Answer("成功次数2");
    Order("5");
    Answer("委托数量: 5手");
    Answer("成功次数2");
    Order("5");
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("50", "50", "50", "50"));
    EXPECT_THAT(Sent(F::Unit), ElementsAre("2", "2", "2", "2"));
}

TEST_F(BatchJourney, SellsInEachOfTheThreeModes)
{
    Start();
    g_tradeSettings.cleanAfterOrder = false;
    Open(PageId::BatchSell, "选择股东", "600036");
    Screenshot(*Page().window(), "batch_sell");
    EXPECT_EQ(Get<QLabel>("maximum").text(), "10000");
    const WhenShown dialog = AcceptShares({"400", "300", "300"});
    Answer("操作类别: 批量卖出");
    Answer("股东批量交易请求提交成功,成功次数3");
    Order("1000");

    Choose("mode", "均量卖出");
    Run("1", "3");
    Answer("操作类别: 均量卖出");
    Answer("均量卖出交易请求提交成功,成功次数3");
    Order("100");

    Choose("mode", "总量卖出");
    EXPECT_EQ(Get<QLabel>("maximum").text(), "8700");
    Answer("卖出总量: 5000股");
    Answer("总量方式交易请求提交成功,成功次数2");
    Order("5000");

    EXPECT_THAT(Sent(F::HolderCode), ElementsAre(kFirst, kSecond, kThird, kFirst, kSecond, kThird, kFirst, kSecond));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("400", "300", "300", "100", "100", "100", "4500", "500"));
}

TEST_F(BatchJourney, InTheWembEditionEachSaleNamesItsOwnPositionAndTheOrderBefore)
{
    Start();
    g_edition = Edition::Wemb;
    AnswerAllOthers(Button::Ok);
    // The second Shenzhen shareholder holds none of it: its order names no seat, least of all the first one's.
    Open(PageId::BatchSell, "均量卖出", "000001");
    Run("1", "2");
    Order("100");
    EXPECT_THAT(Sent(F::HolderCode), ElementsAre("0100000001", "0100000002"));
    const QStringList seats = Sent(F::Seat);
    ASSERT_EQ(seats.size(), 2);
    EXPECT_NE(seats[0], "");
    EXPECT_EQ(seats[1], "");
    const QStringList previous = Sent(F::BatchNumber);
    EXPECT_EQ(previous.value(0), "");
    EXPECT_NE(previous.value(1), "");
}

TEST_F(BatchJourney, ATotalBeyondWhatIsHeldConfirmsWhatIsReallyPlaced)
{
    Start();
    Open(PageId::BatchSell, "总量卖出", "600036");
    Answer("卖出总量: 12000股\r\n\r\n卖出总量大于最大可卖,交易可能不会成功!\r\n\r\n预计卖出12000股,"
           "实际上对选择的股东分配了10000股!");
    Answer("成功次数3");
    Order("12000");
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("5000", "3000", "2000"));
}

TEST_F(BatchJourney, ARefusedOrderIsCountedOnceAndNamed)
{
    Start();
    Open(PageId::BatchBuy, "均量买入", "600000");
    Run("1", "3");
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::Order), 1, 1);
    // And the positions that it asks for afterwards never come.
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Positions));
    AnswerAllOthers(Button::Ok);
    Answer("操作类别: 均量买入");
    Answer("均量买入交易请求提交有2次成功.\r\n\r\n证券系统返回的原因:");
    Order("100");
    EXPECT_THAT(Prompts(), HasSubstr(practice::TradingCentre::kMishapText));
    EXPECT_THAT(Sent(F::HolderCode), ElementsAre(kFirst, kSecond, kThird));
    EXPECT_EQ(Get<QLineEdit>("quantity").text(), "100"); // kept, for the user to see
    EXPECT_FALSE(g_batchRunning);
}

TEST_F(BatchJourney, ALostLineSendsNoMoreAndTellsWhatWasNotSent)
{
    Start();
    AnswerAllOthers(Button::Ok);
    Open(PageId::BatchSell, "均量卖出", "600036");
    Run("1", "3");
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Order), 1, 1);
    Order("100");
    ASSERT_TRUE(Eventually([] { return Prompts().find("有1次成功") != std::string::npos; }));
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr("另有1笔委托没有发送"));
    EXPECT_THAT(Sent(F::HolderCode), ElementsAre(kFirst, kSecond));
    EXPECT_FALSE(g_batchRunning);
}

TEST_F(BatchJourney, ALineLostBeforeTheBatchSendsNothingAndSaysSo)
{
    Start();
    Open(PageId::BatchBuy, "均量买入", "600000");
    Run("1", "3");
    CurrentSession().Close();
    Answer("操作类别: 均量买入");
    AnswerAllOthers(Button::Ok);
    Order("100");
    EXPECT_THAT(Prompts(), HasSubstr("均量买入交易请求提交有0次成功."));
    EXPECT_THAT(Prompts(), HasSubstr("另有3笔委托没有发送"));
    EXPECT_THAT(Sent(F::Code), testing::IsEmpty());
    EXPECT_FALSE(g_batchRunning);
}

TEST_F(BatchJourney, ASilentCentreEndsTheBatchOnceItsAnswerIsOverdue)
{
    Start();
    AnswerAllOthers(Button::Ok);
    Open(PageId::BatchBuy, "选择股东", "600000");
    const WhenShown dialog = AcceptShares({"400", "300", "300"});
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::Order));
    Type("quantity", "1000");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([this] { return Centre().Requests(StructId::Order).size() == 1 && IsRequestBusy(); }));
    Press(Qt::Key_Return); // nothing more while the batch runs
    Clock::Advance(g_tradeSettings.answerTimeout);
    ASSERT_TRUE(Eventually([] { return Prompts().find("有0次成功") != std::string::npos; }));
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr("另有2笔委托没有发送"));
    EXPECT_EQ(Sent(F::Quantity).size(), 1);
    EXPECT_FALSE(g_batchRunning);
}

TEST_F(BatchJourney, NothingIsSentForInputThatDoesNotHold)
{
    Start();
    g_serverOptions.unlimitedPriceDecimals = true;
    Open(PageId::BatchSell, "均量卖出", "600036");
    for (const auto& [start, count, price, quantity, prompt] :
         std::vector<std::array<QString, 5>>{{"", "1", "10", "100", "请输入起始序号!"},
                                             {"9", "1", "10", "100", "输入的起始序号无效!"},
                                             {"1", "0", "10", "100", "输入的帐号个数无效!"},
                                             {"1", "1", "", "100", "请输入交易价格!"},
                                             {"1", "1", "0", "100", "输入的交易价格无效!"},
                                             {"1", "1", "10.123", "100", "输入的交易价格无效!"},
                                             {"1", "1", "10", "", "请输入交易数量!"},
                                             {"1", "1", "10", "0", "输入的交易数量无效!"}}) {
        Get<QLineEdit>("start").setText(start);
        Get<QLineEdit>("count").setText(count);
        Get<QLineEdit>("price").setText(price);
        Get<QLineEdit>("quantity").setText(quantity);
        Answer(prompt);
        Click("submit");
        Idle();
    }
    Answer("操作类别: 均量卖出", Button::Cancel);
    Order("100");
    // A shareholder dialog that is cancelled sends nothing either.
    Choose("mode", "选择股东");
    const WhenShown cancel("选择批量操作的股东", [](QWidget& dialog) { Click("cancel", &dialog); });
    Order("100");
    EXPECT_THAT(Sent(F::Code), testing::IsEmpty());
    EXPECT_EQ(QApplication::focusWidget(), &Get<QLineEdit>("quantity"));
}

} // namespace
