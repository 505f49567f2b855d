#include "journeys/trading/special_journey.h"

#include "trading/controls/list/query_list_ctrl.h"
#include "trading/session/trade_session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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

    size_t Orders() { return Centre().FirstCustomer().orders.size(); }

    void AwaitLine()
    {
        if (!CurrentSession().IsLoggedIn())
            Clock::Advance(g_serverOptions.reconnectInterval);
        ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn() && CurrentSession().IsIdle(); }));
        Settle();
    }

    static qsizetype PromptsOf(const QString& text)
    {
        return std::ranges::count_if(PromptTexts(), [&](const QString& shown) { return shown.contains(text); });
    }

    static QString LastPromptOf(const QString& text)
    {
        const auto shown = std::ranges::find_if(PromptTexts() | std::views::reverse,
                                                [&](const QString& prompt) { return prompt.contains(text); });
        return shown == (PromptTexts() | std::views::reverse).end() ? QString() : *shown;
    }
};

constexpr const char* kCancelled = "委托失败,该批组合操作被取消!";
constexpr const char* kUnknown = "该批组合委托没有全部收到应答,结果未知!";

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

TEST_F(BasketJourney, ALineRefusedUnansweredOrLostAnywhereIsToldLineByLineAndOrdersNothing)
{
    Start();
    Open();
    const int code = Centre().CodeOf(StructId::PortfolioOrder);
    const QStringList basket = {"600000", "600036", "600019", "000001", "000002"};
    enum Spoil { Refused, Silent, Lost };
    const size_t before = Orders();
    for (const Spoil spoil : {Refused, Silent, Lost})
        for (int at = 0; at < basket.size(); ++at) {
            SCOPED_TRACE(testing::Message() << "spoil " << spoil << " at line " << at);
            AwaitLine();
            Prepare("100");
            const qsizetype sent = Sent(F::Code, StructId::PortfolioOrder).size();
            const QString headline = spoil == Refused ? kCancelled : kUnknown;
            const qsizetype told = PromptsOf(headline);
            if (spoil == Refused)
                Centre().Spoil(Mishap::Refusal, code, 1, at);
            else
                Centre().Inject(spoil == Silent ? Fault::Silence : Fault::Drop, code, 1, at);
            Answer("确认发送委托吗?");
            AnswerAllOthers(Button::Ok);
            Click("confirm");
            ASSERT_TRUE(Eventually([&] { return Sent(F::Code, StructId::PortfolioOrder).size() == sent + at + 1; }));
            if (spoil == Silent)
                Clock::Advance(g_tradeSettings.answerTimeout);
            ASSERT_TRUE(Eventually([&] { return PromptsOf(headline) > told; }));
            Idle();

            const QString text = LastPromptOf(headline);
            EXPECT_EQ(text.contains("已受理: " + basket.first(at).join(' ') + "\r\n"), at > 0) << text.toStdString();
            EXPECT_TRUE(text.contains((spoil == Refused ? "被拒绝: " : "没有应答: ") + basket[at]))
                << text.toStdString();
            EXPECT_EQ(text.contains("未发送: " + basket.sliced(at + 1).join(' ')), at + 1 < basket.size())
                << text.toStdString();
            EXPECT_EQ(text.contains("请先查询当日委托"), spoil != Refused);
            EXPECT_EQ(Sent(F::Code, StructId::PortfolioOrder).size(), sent + at + 1); // none after it
            EXPECT_TRUE(Centre().Requests(StructId::PortfolioBatch).empty());         // never confirmed
            // A batch that may have become orders stays in sight; a cancelled one is cleared.
            EXPECT_EQ(Lines().RowCount(), spoil == Refused ? 0 : basket.size());
            EXPECT_EQ(Get<QPushButton>("confirm").text(), "设置价格数量");
            EXPECT_FALSE(g_batchRunning);
        }
    // The centre holds a batch's lines until it is confirmed.
    EXPECT_EQ(Orders(), before);
}

TEST_F(BasketJourney, TheCentresReasonForARefusedLineIsShown)
{
    Start();
    Open();
    // Only 600036 is held: closing sends it, with an odd lot that the centre refuses.
    Choose("operation", "平仓");
    Click("confirm");
    Idle();
    ASSERT_EQ(Get<QPushButton>("confirm").text(), "委托确认");
    int quantity = 0;
    while (Lines().model()->headerData(quantity, Qt::Horizontal).toString() != "委托数量")
        ++quantity;
    Lines().EditCell(1, quantity, InputClass::Digits);
    TypeKeys("150");
    Press(Qt::Key_Return);
    Idle();
    ASSERT_EQ(Lines().GetCellText(1, quantity), "150");
    Answer("确认发送委托吗?");
    Answer(kCancelled);
    Click("confirm");
    Idle();
    EXPECT_THAT(
        LastPromptOf(kCancelled).toStdString(),
        HasSubstr("已受理: 600000\r\n被拒绝: 600036 委托数量必须是100的整数倍\r\n未发送: 600019 000001 000002"));
    EXPECT_TRUE(Centre().Requests(StructId::PortfolioBatch).empty());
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
    // The edited line's amount and the funds that the basket needs have three decimals.
    int amount = 0;
    while (amount < Lines().model()->columnCount() &&
           !Lines().model()->headerData(amount, Qt::Horizontal).toString().contains("金额"))
        ++amount;
    ASSERT_LT(amount, Lines().model()->columnCount());
    for (const QString& money : {Lines().GetCellText(0, amount), Get<QLabel>("funds").text()})
        EXPECT_THAT(money.toStdString(), testing::MatchesRegex(R"([0-9]+\.[0-9]{3})"));

    Answer("确认发送委托吗?");
    Answer("组合单篮子委托交易成功!");
    Click("confirm");
    Idle();
    EXPECT_THAT(Sent(F::Quantity, StructId::PortfolioOrder), ElementsAre("400", "100", "300", "200", "200"));
}

// The ETF basket: the components of 50ETF for 10000 of its shares, one creation unit.
class EtfBasketJourney : public BasketJourney {
protected:
    void OpenEtf()
    {
        OpenPage(PageId::EtfBasket, "ETF篮子买卖");
        Idle();
    }

    void PrepareEtf(bool useInventory = false)
    {
        if (useInventory)
            Get<QCheckBox>("useInventory").setChecked(true);
        Prepare("10000");
        ASSERT_EQ(Lines().RowCount(), 5);
    }

    static int ColumnTitled(const QString& title)
    {
        for (int column = 0; column < Lines().model()->columnCount(); ++column)
            if (Lines().model()->headerData(column, Qt::Horizontal).toString() == title)
                return column;
        ADD_FAILURE() << "no column " << title.toStdString();
        return 0;
    }

    static int RowOf(const QString& code)
    {
        const int column = ColumnTitled("证券代码");
        for (int row = 0; row < Lines().RowCount(); ++row)
            if (Lines().GetCellText(row, column) == code)
                return row;
        ADD_FAILURE() << "no line " << code.toStdString();
        return 0;
    }

    static QString Cell(const QString& code, const QString& title)
    {
        return Lines().GetCellText(RowOf(code), ColumnTitled(title));
    }

    // Through the cell editor, as the user types.
    void EditCell(const QString& code, const QString& title, const QString& text)
    {
        const QRect cell = Lines().visualRect(Lines().model()->index(RowOf(code), ColumnTitled(title)));
        QTest::mouseClick(Lines().viewport(), Qt::LeftButton, {}, cell.center());
        TypeKeys(text);
        Press(Qt::Key_Return);
        Idle();
    }

    void ChooseLineStrategy(const QString& code, int downs)
    {
        const QRect cell = Lines().visualRect(Lines().model()->index(RowOf(code), ColumnTitled("价格策略")));
        QTest::mouseClick(Lines().viewport(), Qt::LeftButton, {}, cell.center());
        auto& choice = Get<QComboBox>("lineStrategy");
        ASSERT_TRUE(Eventually([&] { return choice.isVisible() && choice.view()->isVisible(); }));
        for (int down = 0; down < downs; ++down)
            QTest::keyClick(choice.view(), Qt::Key_Down);
        QTest::keyClick(choice.view(), Qt::Key_Return);
        ASSERT_TRUE(Eventually([&] { return !choice.isVisible() && Lines().isEnabled(); }));
        Idle();
    }

    // Changes three lines, so that three are sent.
    void ChangeThreeLines()
    {
        for (const QString code : {"600000", "600019", "600028"}) {
            const QString price = QString::number(Cell(code, "委托价格").toDouble() - 0.01, 'f', 2);
            EditCell(code, "委托价格", price);
        }
    }

    void ExpectReadyAgain()
    {
        EXPECT_EQ(Get<QPushButton>("confirm").text(), "设置价格数量");
        EXPECT_TRUE(Get<QLineEdit>("shares").isEnabled());
        EXPECT_FALSE(g_batchRunning);
        EXPECT_FALSE(IsRequestBusy());
    }
};

TEST_F(EtfBasketJourney, OnlyTheChangedLinesGoOutAndTheConfirmationOrdersTheBasket)
{
    Start();
    OpenEtf();
    EXPECT_EQ(Get<QComboBox>("strategy").currentText(), "限价委托");
    PrepareEtf();
    EXPECT_EQ(Cell("600000", "篮子数量"), "300");
    EXPECT_EQ(Cell("600000", "委托数量"), "300");
    EXPECT_EQ(Cell("600003", "委托数量"), "0"); // suspended: cash only
    EXPECT_EQ(Cell("600028", "价格策略"), "限价委托");
    Screenshot(*Page().window(), "etf_basket");

    const QString cashOnly = Cell("600003", "委托价格");
    Answer("必须现金替代!");
    EditCell("600003", "委托价格", "5.00");
    EXPECT_EQ(Cell("600003", "委托价格"), cashOnly);
    const QString price = QString::number(Cell("600000", "委托价格").toDouble() - 0.01, 'f', 2);
    EditCell("600000", "委托价格", price);
    EXPECT_EQ(Cell("600000", "委托价格"), price);
    ChooseLineStrategy("600028", 1);
    EXPECT_EQ(Cell("600028", "价格策略"), "最优五档转限价");

    const size_t before = Orders();
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    Answer("ETF篮子委托交易成功!批次号:1");
    Click("confirm");
    Idle();
    EXPECT_THAT(Sent(F::Code, StructId::EtfBasketOrder), ElementsAre("600000", "600028"));
    EXPECT_THAT(Sent(F::Price, StructId::EtfBasketOrder)[0], price);
    EXPECT_THAT(Sent(F::Strategy, StructId::EtfBasketOrder), ElementsAre("1", "2"));
    EXPECT_THAT(Sent(F::BatchNumber, StructId::EtfBatch), ElementsAre("1"));
    // Every line that buys shares is ordered once, the changed one at its new price.
    ASSERT_EQ(Orders(), before + 4);
    const auto& orders = Centre().FirstCustomer().orders;
    QStringList ordered;
    for (size_t at = before; at < orders.size(); ++at)
        ordered << orders[at].code + ' ' + QString::number(orders[at].quantity);
    EXPECT_THAT(ordered, ElementsAre("600000 300", "600019 500", "600028 400", "600036 100"));
    ExpectReadyAgain();
}

TEST_F(EtfBasketJourney, AnUnchangedBasketIsConfirmedAtOnceAndUsesTheHoldings)
{
    Start();
    OpenEtf();
    PrepareEtf(true);
    // 40000 of 600019 are held: the basket takes its 500 from them, unless more are kept back.
    EXPECT_EQ(Cell("600019", "库存数量"), "40000");
    EXPECT_EQ(Cell("600019", "委托数量"), "0");
    Answer("保留数量不能超过库存数量!");
    EditCell("600019", "保留数量", "40100");
    Answer("委托数量必须是100的整数倍!");
    EditCell("600019", "保留数量", "39850");
    EXPECT_EQ(Cell("600019", "保留数量"), "0");
    EditCell("600019", "保留数量", "39800");
    EXPECT_EQ(Cell("600019", "委托数量"), "300");

    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    Answer("ETF篮子委托交易成功!");
    Click("confirm");
    Idle();
    EXPECT_THAT(Sent(F::ReservedQuantity, StructId::EtfBasketOrder), ElementsAre("39800"));
    const auto& orders = Centre().FirstCustomer().orders;
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders.back().code, "600028");
    EXPECT_TRUE(
        std::ranges::any_of(orders, [](const auto& order) { return order.code == "600019" && order.quantity == 300; }));

    // No change at all: the batch is confirmed without a line, and every line takes the strategy chosen for it.
    const size_t lines = Sent(F::Code, StructId::EtfBasketOrder).size();
    Choose("strategy", "最优五档转限价");
    PrepareEtf();
    EXPECT_EQ(Cell("600000", "价格策略"), "最优五档转限价");
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    Answer("ETF篮子委托交易成功!");
    Click("confirm");
    Idle();
    EXPECT_EQ(Sent(F::Code, StructId::EtfBasketOrder).size(), lines);
    EXPECT_THAT(Sent(F::Strategy, StructId::EtfBatch), ElementsAre("1", "2"));
}

TEST_F(EtfBasketJourney, ARefusedLineCancelsTheBatchAndALostOneLeavesItUnknown)
{
    Start();
    OpenEtf();
    const size_t before = Orders();
    struct {
        const char* what;
        std::function<void()> spoil;
        const char* prompt;
        size_t sent; // of the three changed lines
        int rows;    // the list stays while the batch's fate is unknown
    } const cases[] = {
        {"one refused, one lost",
         [&] {
             Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::EtfBasketOrder), 1, 0);
             Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::EtfBasketOrder), 1, 1);
         },
         kUnknown, 2, 5},
        {"all refused", [&] { Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::EtfBasketOrder), 3, 0); },
         "发送委托请求全部失败!", 3, 0},
        {"the last refused", [&] { Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::EtfBasketOrder), 1, 2); },
         kCancelled, 3, 0},
        {"a negative status",
         [&] { Centre().Spoil(Mishap::NegativeStatus, Centre().CodeOf(StructId::EtfBasketOrder), 1, 1); }, kCancelled,
         3, 0},
        // Written to a line that the centre had closed: the page cannot know whether it arrived.
        {"dropped before", [&] { Centre().DropConnections(); }, kUnknown, 0, 5},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        AwaitLine();
        PrepareEtf();
        ChangeThreeLines();
        const size_t sent = Sent(F::Code, StructId::EtfBasketOrder).size();
        const qsizetype told = PromptsOf(each.prompt);
        each.spoil();
        Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
        AnswerAllOthers(Button::Ok);
        Click("confirm");
        ASSERT_TRUE(Eventually([&] { return PromptsOf(each.prompt) > told; }));
        Idle();
        EXPECT_EQ(Sent(F::Code, StructId::EtfBasketOrder).size(), sent + each.sent);
        EXPECT_TRUE(Centre().Requests(StructId::EtfBatch).empty());
        EXPECT_EQ(Lines().RowCount(), each.rows);
        ExpectReadyAgain();
    }
    EXPECT_EQ(Orders(), before); // nothing was ever ordered
}

TEST_F(EtfBasketJourney, ASilentOrStoppedCentreEndsTheBatchAndThePageWorksAgain)
{
    Start();
    OpenEtf();
    const int line = Centre().CodeOf(StructId::EtfBasketOrder);

    // Silent on the second line.
    PrepareEtf();
    ChangeThreeLines();
    Centre().Inject(Fault::Silence, line, 1, 1);
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    AnswerAllOthers(Button::Ok);
    Click("confirm");
    ASSERT_TRUE(Eventually([&] { return Sent(F::Code, StructId::EtfBasketOrder).size() == 2; }));
    Clock::Advance(g_tradeSettings.answerTimeout);
    ASSERT_TRUE(Prompted(kUnknown));
    Idle();
    ExpectReadyAgain();
    EXPECT_EQ(Sent(F::Code, StructId::EtfBasketOrder).size(), 2);

    // The centre stops while the second line is out.
    const qsizetype told = PromptsOf(kUnknown);
    AwaitLine();
    PrepareEtf();
    ChangeThreeLines();
    Centre().Inject(Fault::Hold, line, 1, 1);
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    AnswerAllOthers(Button::Ok);
    Click("confirm");
    ASSERT_TRUE(Eventually([&] { return Sent(F::Code, StructId::EtfBasketOrder).size() == 4; }));
    Centre().Stop();
    ASSERT_TRUE(Eventually([&] { return PromptsOf(kUnknown) > told; }));
    Idle();
    ExpectReadyAgain();
    ASSERT_TRUE(Centre().Start());
    EXPECT_TRUE(Centre().Requests(StructId::EtfBatch).empty());

    // And then a whole basket.
    AwaitLine();
    PrepareEtf();
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    Answer("ETF篮子委托交易成功!");
    Click("confirm");
    Idle();
    EXPECT_EQ(Centre().Requests(StructId::EtfBatch).size(), 1u);

    // Dropped after it: nothing goes out again.
    Centre().DropConnections();
    AwaitLine();
    ExpectReadyAgain();
    EXPECT_EQ(Centre().Requests(StructId::EtfBatch).size(), 1u);
    EXPECT_EQ(Sent(F::Code, StructId::EtfBasketOrder).size(), 4);
}

TEST_F(EtfBasketJourney, ASilentConfirmationIsToldAndNotRepeated)
{
    Start();
    OpenEtf();
    PrepareEtf();
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::EtfBatch));
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    AnswerAllOthers(Button::Ok);
    Click("confirm");
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::EtfBatch).size() == 1; }));
    Clock::Advance(g_tradeSettings.answerTimeout);
    ASSERT_TRUE(Prompted("没有收到应答"));
    Idle();
    ExpectReadyAgain();
    EXPECT_EQ(Centre().Requests(StructId::EtfBatch).size(), 1u);
}

TEST_F(EtfBasketJourney, SellingIgnoresKeptBackSharesAndARefusedConfirmationOrdersNothing)
{
    Start();
    OpenEtf();
    Choose("operation", "股票篮子卖出");
    PrepareEtf(true);
    EXPECT_EQ(Cell("600019", "委托数量"), "500");
    EditCell("600019", "保留数量", "1000");
    EXPECT_EQ(Cell("600019", "保留数量"), "0");

    // 600000 is not held: the centre orders none of the basket.
    const size_t before = Orders();
    Answer("您确认按列表中设定的价格跟数量卖出这些股票吗?");
    Answer("600000");
    Click("confirm");
    Idle();
    EXPECT_TRUE(Centre().Requests(StructId::EtfBasketOrder).empty());
    EXPECT_EQ(Centre().Requests(StructId::EtfBatch).size(), 1u);
    EXPECT_EQ(Orders(), before);
    ExpectReadyAgain();
}

TEST_F(EtfBasketJourney, OnlyASaleMayNameNoShares)
{
    Start();
    OpenEtf();
    // A purchase is refused at once; a sale goes to the centre, which names its own rule.
    const struct {
        const char* operation;
        const char* told;
        size_t opened;
    } cases[] = {{"股票篮子买入", "委托数量不对!", 0}, {"股票篮子卖出", "委托份额必须是最小申赎单位", 1}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.operation);
        Choose("operation", each.operation);
        Get<QLineEdit>("shares").clear();
        const size_t batches = Centre().Requests(StructId::EtfBaskets).size();
        Answer(each.told);
        Click("confirm");
        Idle();
        EXPECT_EQ(Centre().Requests(StructId::EtfBaskets).size(), batches + each.opened);
        ExpectReadyAgain();
    }
}

} // namespace
