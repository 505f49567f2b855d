#include "journeys/trading/special_journey.h"

#include "trading/controls/list/query_list_ctrl.h"
#include "trading/session/trade_session.h"

#include <QTest>

using practice::Fault;
using practice::Mishap;
using testing::ElementsAre;
using testing::HasSubstr;
using F = FieldId;

namespace {

class DesignatedTradeJourney : public SpecialJourney {
protected:
    void Open()
    {
        ChooseFunction("指定交易");
        Idle();
    }

    static CQueryListCtrl& List() { return Get<CQueryListCtrl>("holders"); }

    static QStringList Codes() { return Column("holders", 0); }
};

TEST_F(DesignatedTradeJourney, DesignatesTheTickedShareholdersAndNamesARefusal)
{
    Start();
    Open();
    ASSERT_THAT(Codes(), ElementsAre("A100000002", "A100000003"));
    Screenshot(*Page().window(), "designated_trade");
    Click("checkAll");
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::Order), 1, 1);
    Answer("你确定要对这些股东指定交易吗?");
    Answer(QString("指定交易已发出,总次数2,己发出指定委托次数1\r\n证券系统返回的原因:") +
           practice::TradingCentre::kMishapText);
    Click("designate");
    Idle();
    EXPECT_THAT(Sent(F::HolderCode), ElementsAre("A100000002", "A100000003"));
    EXPECT_THAT(Sent(F::Code), ElementsAre("799999", "799999"));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("1", "1"));
    EXPECT_THAT(Codes(), ElementsAre("A100000003"));
    EXPECT_FALSE(g_batchRunning);

    // A double click designates that row alone, after a question of its own.
    Answer("确定要对沪Ａ股东 张三 A100000003 进行指定交易吗?");
    Answer("指定交易已发出,总次数1,己发出指定委托次数1");
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, List().visualRect(List().model()->index(0, 0)).center());
    Idle();
    EXPECT_TRUE(Codes().isEmpty());
    EXPECT_EQ(Sent(F::Code).size(), 3);
}

TEST_F(DesignatedTradeJourney, ALostLineEndsTheBatchWithItsSummary)
{
    Start();
    Open();
    Click("checkAll");
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Order));
    Answer("你确定要对这些股东指定交易吗?");
    AnswerAllOthers(Button::Ok);
    Click("designate");
    ASSERT_TRUE(Prompted("指定交易已发出"));
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr("己发出指定委托次数0"));
    EXPECT_EQ(Sent(F::Code).size(), 1);
    EXPECT_FALSE(g_batchRunning);
    EXPECT_FALSE(IsRequestBusy());
}

TEST_F(DesignatedTradeJourney, ANegativeStatusFailsItsShareholderAndTheNextIsStillDesignated)
{
    Start();
    Open();
    Click("checkAll");
    Centre().Spoil(Mishap::NegativeStatus, Centre().CodeOf(StructId::Order));
    Answer("你确定要对这些股东指定交易吗?");
    Answer("请求处理失败,错误代码:-3");
    Answer("指定交易已发出,总次数2,己发出指定委托次数1");
    Click("designate");
    Idle();
    EXPECT_EQ(Sent(F::Code).size(), 2);
    EXPECT_THAT(Codes(), ElementsAre("A100000002"));
    EXPECT_FALSE(g_batchRunning);
}

TEST_F(DesignatedTradeJourney, ALineLostBeforeTheBatchSendsNothingAndSaysSo)
{
    Start();
    Open();
    Click("checkAll");
    CurrentSession().Close();
    Answer("你确定要对这些股东指定交易吗?");
    Answer("指定交易已发出,总次数0,己发出指定委托次数0\r\n另有2个股东没有发出指定委托,请稍后再试!");
    AnswerAllOthers(Button::Ok);
    Click("designate");
    Idle();
    EXPECT_TRUE(Sent(F::Code).isEmpty());
    EXPECT_FALSE(g_batchRunning);
}

} // namespace
