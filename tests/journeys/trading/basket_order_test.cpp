#include "journeys/trading/special_journey.h"

#include "trading/controls/list/query_list_ctrl.h"
#include "trading/session/trade_session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using practice::Fault;
using practice::Mishap;
using testing::ElementsAre;
using testing::HasSubstr;
using F = FieldId;

namespace {

class BasketJourney : public SpecialJourney {
protected:
    void Open()
    {
        OpenPage(PageId::PortfolioBasket, "组合单买卖");
        Idle();
    }

    // The first press: the centre's lines for that target.
    void Prepare(const QString& shares)
    {
        Type("shares", shares);
        Click("confirm");
        Idle();
        ASSERT_EQ(Get<QPushButton>("confirm").text(), "委托确认");
    }

    static CQueryListCtrl& Lines() { return Get<CQueryListCtrl>("basketLines"); }
};

TEST_F(BasketJourney, SendsEveryLineAndConfirmsTheBatch)
{
    Start();
    Open();
    Prepare("100");
    ASSERT_EQ(Lines().RowCount(), 5);
    EXPECT_FALSE(Get<QLabel>("funds").text().isEmpty());
    Screenshot(*Page().window(), "basket_order");

    Answer("确认发送委托吗?");
    Answer("组合单篮子委托交易成功!批次号:1");
    Click("confirm");
    Idle();
    EXPECT_THAT(Sent(F::Code, StructId::PortfolioOrder), ElementsAre("600000", "600036", "600019", "000001", "000002"));
    EXPECT_THAT(Sent(F::Quantity, StructId::PortfolioOrder), ElementsAre("200", "100", "300", "200", "200"));
    EXPECT_EQ(Centre().Requests(StructId::PortfolioBatch).size(), 1u);
    EXPECT_EQ(Get<QPushButton>("confirm").text(), "设置价格数量");
    EXPECT_FALSE(g_batchRunning);
}

TEST_F(BasketJourney, ARefusedLastLineCancelsTheBatch)
{
    Start();
    Open();
    Prepare("100");
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::PortfolioOrder), 1, 4);
    Answer("确认发送委托吗?");
    Answer("委托失败,该批组合操作被取消!");
    Click("confirm");
    Idle();
    EXPECT_EQ(Sent(F::Code, StructId::PortfolioOrder).size(), 5);
    EXPECT_TRUE(Centre().Requests(StructId::PortfolioBatch).empty()); // never confirmed
    EXPECT_EQ(Lines().RowCount(), 0);
    EXPECT_EQ(Get<QPushButton>("confirm").text(), "设置价格数量");
    EXPECT_FALSE(g_batchRunning);
    EXPECT_FALSE(IsRequestBusy());
}

TEST_F(BasketJourney, ALostLineWithinTheBatchSendsNoMoreAndCancelsIt)
{
    Start();
    Open();
    Prepare("100");
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::PortfolioOrder), 1, 2);
    Answer("确认发送委托吗?");
    AnswerAllOthers(Button::Ok);
    Click("confirm");
    ASSERT_TRUE(Prompted("委托失败,该批组合操作被取消!"));
    Idle();
    EXPECT_EQ(Sent(F::Code, StructId::PortfolioOrder).size(), 3);
    EXPECT_TRUE(Centre().Requests(StructId::PortfolioBatch).empty());
    EXPECT_FALSE(g_batchRunning);
}

TEST_F(BasketJourney, AnEditedLineGoesOutAsEditedAndEnterTwiceSendsOnce)
{
    Start();
    Open();
    Prepare("100");
    int quantity = 0;
    while (quantity < Lines().model()->columnCount() &&
           Lines().model()->headerData(quantity, Qt::Horizontal).toString() != "委托数量")
        ++quantity;
    ASSERT_LT(quantity, Lines().model()->columnCount());
    Lines().EditCell(0, quantity, InputClass::Digits);
    TypeKeys("150");
    Answer("委托数量必须是100的整数倍!");
    Press(Qt::Key_Return);
    Idle();
    Lines().EditCell(0, quantity, InputClass::Digits);
    TypeKeys("400");
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Lines().GetCellText(0, quantity), "400");

    Answer("确认发送委托吗?");
    Answer("组合单篮子委托交易成功!");
    Click("confirm");
    EXPECT_FALSE(Get<QPushButton>("confirm").isEnabled()); // nothing more while the batch runs
    Idle();
    EXPECT_THAT(Sent(F::Quantity, StructId::PortfolioOrder), ElementsAre("400", "100", "300", "200", "200"));
}

} // namespace
