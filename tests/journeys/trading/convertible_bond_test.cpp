// Journeys through the page that converts convertible bonds or sells them back.

#include "journeys/trading/order_journey.h"
#include "platform/clock.h"
#include "practice/centre/trading_centre.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/session/environment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using testing::ElementsAre;
using testing::HasSubstr;
using F = FieldId;

namespace {

constexpr char kBondAccount[] = "10000005";

class BondJourney : public OrderJourney {
protected:
    int64_t Held(const QString& code)
    {
        for (const auto& position : CustomerOf(kBondAccount).positions)
            if (position.code == code)
                return position.quantity;
        return 0;
    }

    QStringList SentBonds(FieldId field)
    {
        QStringList values;
        for (const auto& request : Centre().Requests(StructId::ConvertibleBond))
            values << request.Text(field);
        return values;
    }
};

TEST_F(BondJourney, AConversionInLotsGoesOutInSheetsOnlyByTheButton)
{
    Start(kBondAccount);
    g_serverOptions.shanghaiBondUnit = 1;
    Open(PageId::ConvertibleBonds, "110036");
    Screenshot(*Page().window(), "convertible_bond");
    auto& list = Get<CQueryListCtrl>("positions");
    EXPECT_EQ(list.model()->rowCount(), 2); // the two convertible bonds, and not the shares
    EXPECT_EQ(Get<QLabel>("name").text(), "招行转债");
    EXPECT_EQ(Get<QLabel>("maximum").text(), "20"); // 200 sheets
    EXPECT_FALSE(Get<QLineEdit>("price").isEnabled());
    EXPECT_FALSE(Get<QLabel>("卖一").text().isEmpty());
    EXPECT_TRUE(Price().isEmpty()); // the quote never sets it

    // Enter goes on to the button, and from there to the shareholder: it never submits.
    Type("quantity", "10");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Idle();
    EXPECT_TRUE(Centre().Requests(StructId::ConvertibleBond).empty());
    EXPECT_TRUE(Get<QComboBox>("holder").hasFocus());

    Answer("你确定要以股东代码 A500000001 转股 '110036  招行转债' 吗?\r\n数量: 10手.");
    Answer("证券系统返回的合同号:");
    const size_t queries = Centre().Requests(StructId::Positions).size();
    Click("submit");
    Idle();
    EXPECT_THAT(SentBonds(F::Quantity), ElementsAre("100"));
    EXPECT_THAT(SentBonds(F::Operation), ElementsAre("0"));
    EXPECT_EQ(SentBonds(F::Price).value(0).toDouble(), 0);
    EXPECT_EQ(Held("110036"), 100);
    EXPECT_GT(Centre().Requests(StructId::Positions).size(), queries);
    EXPECT_EQ(Centre().Requests(StructId::HoldingOfCode).back().Text(F::HoldingKind), "71");
}

TEST_F(BondJourney, APutBackTakesTheTypedPriceAndOtherCodesAreRefused)
{
    Start(kBondAccount);
    Open(PageId::ConvertibleBonds, "600036");
    EXPECT_EQ(Get<QLabel>("name").text(), "");
    Answer("请输入可转债代码!");
    Click("submit");
    Idle();

    Choose("operation", "可转债回售");
    Type("code", "125002");
    Idle();
    EXPECT_TRUE(Get<QLineEdit>("price").isEnabled());
    for (const auto& [quantity, prompt] :
         std::vector<std::pair<QString, QString>>{{"", "请输入回售数量!"}, {"0", "输入的回售数量无效!"}}) {
        Get<QLineEdit>("quantity").setText(quantity);
        Answer(prompt);
        Click("submit");
        Idle();
    }
    // A price that does not fit is refused whole, never sent as 0.
    Type("quantity", "150");
    for (const char* price : {"100.1234", "1O0.5"}) {
        Type("price", price);
        Answer("请输入一个数字");
        Click("submit");
        Idle();
        EXPECT_TRUE(Get<QLineEdit>("price").hasFocus()) << price;
    }
    EXPECT_TRUE(Centre().Requests(StructId::ConvertibleBond).empty());
    Type("price", "101.5");
    Type("quantity", "150");
    Answer("回售 '125002  万科转债' 吗?\r\n数量: 150张.\r\n\r\n(如果股东代码有误，请选择正确的股东.)\r\n\r\n"
           "回售数量大于最大可售,交易可能不会成功!");
    Answer("证券系统返回的原因");
    Click("submit");
    Idle();
    EXPECT_THAT(SentBonds(F::Operation), ElementsAre("1"));
    EXPECT_THAT(SentBonds(F::Price), ElementsAre("101.50"));
    EXPECT_THAT(SentBonds(F::Quantity), ElementsAre("150"));
    EXPECT_EQ(Held("125002"), 100); // more than is held: refused
}

TEST_F(BondJourney, ARefusedOrSilentCentreIsReportedOnceAndLeavesThePageReady)
{
    Start(kBondAccount);
    g_tradeSettings.cleanAfterOrder = false;
    Open(PageId::ConvertibleBonds, "125002");
    Type("quantity", "10");
    const int code = Centre().CodeOf(StructId::ConvertibleBond);
    Centre().Spoil(practice::Mishap::Refusal, code);
    AnswerAllOthers(Button::Ok);
    Click("submit");
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr("证券系统返回的原因"));

    Centre().Inject(practice::Fault::Silence, code);
    Click("submit");
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::ConvertibleBond).size() == 2; }));
    EXPECT_FALSE(Get<QWidget>("submit").isEnabled()); // while the order is out
    Clock::Advance(g_tradeSettings.answerTimeout);
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr("系统不会自动重发"));
    EXPECT_THAT(Prompts(), testing::Not(HasSubstr("合同号")));
    EXPECT_TRUE(Get<QWidget>("submit").isEnabled());
    EXPECT_EQ(Centre().Requests(StructId::ConvertibleBond).size(), 2u);
}

// A double click on a held bond takes it over with its shareholder; where the centre asks for them, the row's fund
// account and seat go with the order, and with no other, which names the account box's fund account.
TEST_F(BondJourney, ARowTakenOverGivesTheOrderItsAccountsWhereTheCentreAsks)
{
    Start(kBondAccount);
    g_edition = Edition::Wemb;
    Open(PageId::ConvertibleBonds, "110036");
    AnswerAllOthers(Button::Ok);
    Type("quantity", "1");
    Click("submit");
    Idle();

    auto& list = Get<CQueryListCtrl>("positions");
    int held = 0;
    while (held < list.RowCount() && list.GetCellText(held, 0) != "125002")
        ++held;
    ASSERT_LT(held, list.RowCount());
    emit list.RowDoubleClicked(held);
    Idle();
    EXPECT_EQ(Get<QLineEdit>("code").text(), "125002");
    Type("quantity", "10");
    Click("submit");
    Idle();
    EXPECT_THAT(SentBonds(F::HolderCode), ElementsAre("A500000001", "0500000001"));
    EXPECT_THAT(SentBonds(F::Seat), ElementsAre("", "056001"));
    EXPECT_THAT(SentBonds(F::FundAccount), ElementsAre(kBondAccount, kBondAccount));
}

} // namespace
