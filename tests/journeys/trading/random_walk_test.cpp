// A seeded walk over the trading window while the centre drops, delays and garbles its answers, and the line drops
// between a query and its answer: nothing crashes or hangs, the centre holds no order that the walk did not confirm,
// nor one twice, and a list that has shown rows is never shown empty while the centre holds rows for it.
//
// A long run: KQV_WALK_SEED=n KQV_WALK_STEPS=n test_journeys_trading --gtest_filter='Seeds/TradingWalk.*/0'

#include "journeys/trading/trading_journey.h"
#include "support/walk_checks.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/query/query_traits.h"
#include "trading/special/parked_order_file.h"
#include "trading/special/portfolio_file.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <set>

using practice::Fault;
using practice::Mishap;

namespace {

constexpr Fault kFaults[] = {Fault::Silence, Fault::Drop, Fault::DropHalfway, Fault::Split, Fault::Garble, Fault::Hold};
constexpr Mishap kMishaps[] = {Mishap::Refusal,   Mishap::NegativeStatus,   Mishap::ClosingNotice,
                               Mishap::BadDigest, Mishap::UnreadableRecord, Mishap::EmptyRecord};
const QStringList kCodes = {"600000", "600036", "000001", "110001", "580001", "900901"};

class TradingWalk : public TradingJourney, public testing::WithParamInterface<uint32_t> {
protected:
    void Walk(int steps)
    {
        GiveBatchesWork();
        Start();
        m_ordersBefore = Centre().FirstCustomer().orders.size();
        RandomWalk walk(WalkSeed(GetParam()), Host());
        walk.SetCommandStep([&] { Command(walk); });
        walk.SetWeather([&] { Weather(walk); });
        walk.SetPromptRule([&](const Prompt& prompt) -> std::optional<Button> {
            if (prompt.title == "交易确认" || AsksAboutAList(prompt.text))
                return walk.Chance(0.6) ? Button::Ok : Button::Cancel;
            return std::nullopt;
        });
        walk.SetConfirmedAlso(ListedConfirmations);
        walk.Run(WalkSteps(steps));
        CheckList();
        Centre().ClearFaults();
        Centre().ClearMishaps();
        Centre().ReleaseHeld();

        const auto orders = Centre().Requests(StructId::Order);
        const std::vector<RandomWalk::accepted_prompt>& accepted = walk.Accepted();
        const QStringList unconfirmed = UnconfirmedOrders(accepted, orders);
        EXPECT_THAT(unconfirmed, testing::IsEmpty()) << ConfirmationsOf(unconfirmed, accepted, orders);
        // A basket is ordered by its confirmation, which follows the user's yes to the whole list.
        const auto basketYes = std::ranges::count_if(walk.Accepted(), [](const RandomWalk::accepted_prompt& prompt) {
            return prompt.text.startsWith("确认发送委托吗?") ||
                   prompt.text.startsWith("您确认按列表中设定的价格跟数量");
        });
        EXPECT_LE(Centre().Requests(StructId::EtfBatch).size() + Centre().Requests(StructId::PortfolioBatch).size(),
                  size_t(basketYes));
        std::cout << "seed " << WalkSeed(GetParam()) << ": " << walk.Steps() << " steps, " << walk.Prompts()
                  << " prompts, " << walk.Dialogs() << " dialog turns, " << walk.Accepted().size() << " accepted, "
                  << orders.size() << " orders at the centre, " << m_faults << " faults, " << m_lineDrops
                  << " lines dropped under a query, " << m_lockedSteps << " steps locked\n";
    }

private:
    // On a page that sends a batch: all ticked and sent, or a total typed and 确认 pressed.
    static bool SendBatch(RandomWalk& walk)
    {
        const auto press = [](const char* name) {
            auto* button = qobject_cast<QAbstractButton*>(FindWidget(name));
            if (button && button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            return button != nullptr;
        };
        if (FindWidget("checkAll") && (FindWidget("send") || FindWidget("designate"))) {
            RandomWalk::Trace("batch of the ticked rows");
            press("checkAll");
            return press("send") || press("designate");
        }
        // A basket's first press works the lines out, the second sends them.
        if (auto* shares = qobject_cast<QLineEdit*>(FindWidget("shares")); shares && FindWidget("basketLines")) {
            RandomWalk::Trace("basket batch");
            if (shares->isEnabled()) {
                shares->setFocus();
                shares->clear();
                QTest::keyClicks(shares, QString::number(10'000 * (1 + walk.Pick(3))));
            }
            return press("confirm");
        }
        auto* total = qobject_cast<QLineEdit*>(FindWidget("total"));
        if (!total || !FindWidget("confirm"))
            return false;
        RandomWalk::Trace("portfolio batch");
        if (total->isEnabled()) {
            total->setFocus();
            total->clear();
            QTest::keyClicks(total, QString::number(300 * (1 + walk.Pick(5))));
        }
        return press("confirm");
    }

    // Pre-set orders and a portfolio for the first account, so that their batches have something to send.
    static void GiveBatchesWork()
    {
        const struct {
            const char* code;
            const char* holder;
            AccountType type;
            int quantity;
            float price;
        } orders[] = {{"600000", "A100000001", AccountType::ShanghaiA, 100, 10.0F},
                      {"600036", "A100000002", AccountType::ShanghaiA, 200, 20.0F},
                      {"000001", "0100000001", AccountType::ShenzhenA, 300, 10.0F}};
        CPortfolioFile portfolios(PortfolioFilePath(kFirstAccount));
        for (const auto& order : orders) {
            parked_order record;
            record.code = order.code;
            record.holderCode = order.holder;
            record.accountType = int16_t(order.type);
            record.quantity = order.quantity;
            record.price = order.price;
            AppendParkedOrder(kFirstAccount, record);
            const portfolio_member member{.code = order.code, .holderCode = order.holder, .holderType = order.type};
            if (!portfolios.Find("WALK"))
                portfolios.AddPortfolio({.code = "WALK", .name = "漫步", .shortName = "漫步"}, member);
            else
                portfolios.AddMember(portfolios.Find("WALK")->section, member);
        }
    }

    // What a user does on purpose: a function of the tree, a code, or an order typed and sent.
    void Command(RandomWalk& walk)
    {
        // Whoever locked it, the walk or the idle time, unlocks it to go on with the pages.
        if (TradingLockShown())
            return UnlockTrading(kPracticePassword);
        const int choice = walk.Pick(10);
        if (choice < 3) {
            if (auto* tree = qobject_cast<QTreeWidget*>(FindWidget("functionTree"))) {
                std::vector<QTreeWidgetItem*> items;
                for (QTreeWidgetItemIterator item(tree); *item; ++item)
                    items.push_back(*item);
                QTreeWidgetItem* item = items[walk.Pick(int(items.size()))];
                RandomWalk::Trace("function " + item->text(0));
                tree->scrollToItem(item);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            }
        } else if (choice == 3) {
            // The lists whose rows the walk can count at the centre, and their refresh.
            if (auto* refresh = qobject_cast<QPushButton*>(FindWidget("refresh")); refresh && walk.Chance(0.7)) {
                // Often with the line dropped between the query and its answer.
                const int lost = walk.Pick(5);
                RandomWalk::Trace(Format("refresh %d", lost));
                CTradeView* page = CurrentPage();
                constexpr Fault kLost[] = {Fault::Drop, Fault::DropHalfway, Fault::Silence};
                if (page && IsQueryPage(page->Id()) && lost < 3) {
                    ++m_lineDrops;
                    Centre().Inject(kLost[lost], practice::TradingCentre::CodeOf(TraitsOf(page->Id()).query));
                }
                refresh->click();
                if (lost == 3 && CurrentSession().HasRequest(RequestRole::Query)) {
                    ++m_lineDrops;
                    Centre().DropConnections();
                }
            } else if (CurrentSession().IsLoggedIn() && !IsRequestBusy() && !QApplication::activeModalWidget()) {
                const bool positions = walk.Chance(0.5);
                RandomWalk::Trace(positions ? "资金股份" : "当日委托");
                OpenPage(positions ? kFundsAndPositionsPage : QueryPageId(StructId::TodayOrders, 1),
                         positions ? "资金股份" : "当日委托");
            }
        } else if (choice == 9 && SendBatch(walk)) {
            return;
        } else if (choice < 5) {
            if (auto* code = qobject_cast<QLineEdit*>(FindWidget("code"))) {
                code->setFocus();
                code->clear();
                RandomWalk::Trace("code");
                QTest::keyClicks(code, kCodes[walk.Pick(int(kCodes.size()))]);
            }
        } else {
            // As a user types an order: the code, then, once the page knows it, the quantity and Enter.
            auto* code = qobject_cast<QLineEdit*>(FindWidget("code"));
            const QPointer<QLineEdit> quantity = qobject_cast<QLineEdit*>(FindWidget("quantity"));
            if (!code || !quantity)
                return;
            RandomWalk::Trace("order");
            code->setFocus();
            code->clear();
            QTest::keyClicks(code, kCodes[walk.Pick(int(kCodes.size()))]);
            constexpr int kTurnsToLearnACode = 400;
            const QPointer<QLineEdit> price = qobject_cast<QLineEdit*>(FindWidget("price"));
            walk.Settle(
                [&] {
                    return !price || !CurrentPage() ||
                           (!price->text().isEmpty() && CurrentPage()->IsReady() && !IsRequestBusy());
                },
                kTurnsToLearnACode);
            if (!quantity || !quantity->isVisible())
                return;
            quantity->setFocus();
            quantity->clear();
            QTest::keyClicks(quantity, QString::number(100 * (1 + walk.Pick(5))));
            QTest::keyClick(quantity, Qt::Key_Return);
        }
    }

    void Weather(RandomWalk& walk)
    {
        m_lockedSteps += TradingLockShown();
        CheckList();
        if (walk.Chance(0.2))
            Centre().ReleaseHeld();
        // Between a query and its answer: now, or in the answer's place.
        if (CurrentSession().HasRequest(RequestRole::Query) && walk.Chance(0.3)) {
            ++m_lineDrops;
            RandomWalk::Trace("line dropped under a query");
            Centre().DropConnections();
        }
        if (walk.Chance(0.05)) {
            ++m_lineDrops;
            constexpr StructId kListed[] = {StructId::Positions, StructId::TodayOrders, StructId::Funds};
            constexpr Fault kLost[] = {Fault::Drop, Fault::DropHalfway, Fault::Silence};
            Centre().Inject(kLost[walk.Pick(std::size(kLost))],
                            practice::TradingCentre::CodeOf(kListed[walk.Pick(std::size(kListed))]));
        }
        if (walk.Chance(0.04)) {
            ++m_faults;
            Centre().Inject(kFaults[walk.Pick(std::size(kFaults))], practice::TcpServer::kAnyCode, 1, walk.Pick(4));
        }
        if (walk.Chance(0.03)) {
            ++m_faults;
            const int code =
                walk.Chance(0.5) ? practice::TradingCentre::CodeOf(StructId::Order) : practice::TcpServer::kAnyCode;
            Centre().Spoil(kMishaps[walk.Pick(std::size(kMishaps))], code, 1, walk.Pick(3));
        }
    }

    // What the centre holds rows for, of those lists that the walk can tell.
    bool CentreHoldsRows(StructId query)
    {
        const practice::centre::Customer& customer = Centre().FirstCustomer();
        if (query == StructId::Positions)
            return !customer.positions.empty();
        return query == StructId::TodayOrders && customer.orders.size() > m_ordersBefore;
    }

    // A list that once showed rows keeps showing some while its account's rows are there.
    void CheckList()
    {
        CTradeView* page = CurrentPage();
        auto* list = page ? page->findChild<CQueryListCtrl*>("queryList") : nullptr;
        const QString account = CurrentSession().account + ' ' + CurrentSession().fundAccount;
        if (std::exchange(m_listAccount, account) != account)
            m_pagesWithRows.clear();
        if (!page || !list || !IsQueryPage(page->Id()) || CurrentSession().account != kFirstAccount)
            return;
        if (list->RowCount() > 0) {
            m_pagesWithRows.insert(page->Id());
        } else if (m_pagesWithRows.contains(page->Id()) && page->IsReady() && !IsRequestBusy() &&
                   CentreHoldsRows(TraitsOf(page->Id()).query)) {
            ADD_FAILURE() << "an empty list while the centre holds rows, on page " << int(page->Id());
            m_pagesWithRows.erase(page->Id());
        }
    }

    int m_faults = 0;
    int m_lineDrops = 0;
    int m_lockedSteps = 0;
    size_t m_ordersBefore = 0;
    QString m_listAccount;
    std::set<PageId> m_pagesWithRows;
};

// What the sockets do between the steps varies from run to run, so a seed is not a replay: the walks run from
// scripts/random-walk, which keeps the log of a seed that fails, and not among the tests that must pass every time.
TEST_P(TradingWalk, DISABLED_NeitherCrashesNorHangsAndSendsOnlyWhatWasConfirmed)
{
    Walk(200);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TradingWalk, testing::Values(1U, 2U, 3U));

} // namespace

namespace {

practice::CentreRequest SentOrder(const QString& code, const QString& price, int quantity, const QString& holder,
                                  const QString& operation = {})
{
    practice::CentreRequest order;
    order.fields.SetItemValue(FieldId::Code, code)
        .SetItemValue(FieldId::Price, price)
        .SetItemValue(FieldId::Quantity, quantity)
        .SetItemValue(FieldId::HolderCode, holder);
    if (!operation.isEmpty())
        order.fields.SetItemValue(FieldId::Operation, operation);
    return order;
}

TEST(WalkChecks, AnOrderMustMatchAnAcceptedConfirmationThatHasRoomForIt)
{
    const QString single = "操作类别: 买入\r\n股票代码: 600000  浦发银行 \r\n委托价格: 10.12\r\n委托数量: 300股\r\n"
                           "委托方式: 限价委托\r\n股东代码: A100000001\r\n";
    const QString batch = "操作类别: 均量买入\r\n股票代码: 600036  招商银行\r\n起始序号: 1\r\n帐号个数: 3\r\n"
                          "委托价格: 20.00\r\n委托数量: 100股\r\n";
    const QString fund =
        "操作类别: 基金申购\r\n股票代码: 160105 南方积配\r\n申购金额: 5000.00 元\r\n股东名称: 0100000001\r\n";
    const std::vector<RandomWalk::accepted_prompt> accepted = {
        {"交易确认", single, Button::Ok}, {"交易确认", batch, Button::Ok}, {"交易确认", fund, Button::Ok}};
    const struct {
        const char* what;
        std::vector<practice::CentreRequest> orders;
        QStringList unconfirmed;
    } cases[] = {
        {"as confirmed", {SentOrder("600000", "10.120", 300, "A100000001")}, {}},
        {"in pieces",
         {SentOrder("600000", "10.12", 200, "A100000001"), SentOrder("600000", "10.12", 100, "A100000001")},
         {}},
        {"sent twice",
         {SentOrder("600000", "10.12", 300, "A100000001"), SentOrder("600000", "10.12", 300, "A100000001")},
         {"600000 10.12 300"}},
        {"another price", {SentOrder("600000", "10.13", 300, "A100000001")}, {"600000 10.13 300"}},
        {"another shareholder", {SentOrder("600000", "10.12", 300, "A100000002")}, {"600000 10.12 300"}},
        {"never confirmed", {SentOrder("000001", "8.00", 100, "0100000001")}, {"000001 8.00 100"}},
        {"a batch for three",
         {SentOrder("600036", "20", 100, "A1"), SentOrder("600036", "20", 100, "A2"),
          SentOrder("600036", "20", 100, "A3")},
         {}},
        {"a listed fund's money", {SentOrder("160105", "1.000", 5000, "0100000001")}, {}},
        {"a listed fund twice",
         {SentOrder("160105", "1.000", 5000, "0100000001"), SentOrder("160105", "1.000", 5000, "0100000001")},
         {"160105 1.000 5000"}},
    };
    for (const auto& [what, orders, unconfirmed] : cases)
        EXPECT_EQ(UnconfirmedOrders(accepted, orders), unconfirmed) << what;
}

TEST(WalkChecks, EachOrderFindsTheConfirmationThatFitsItWhateverCameFirst)
{
    const QString market =
        "操作类别: 买入\r\n股票代码: 600000  浦发银行\r\n委托数量: 300股\r\n委托方式: 五档即成剩撤\r\n"
        "股东代码: A100000001\r\n";
    const QString limit = "操作类别: 买入\r\n股票代码: 600000  浦发银行\r\n委托价格: 10.12\r\n委托数量: 300股\r\n"
                          "股东代码: A100000001\r\n";
    const QString large = "操作类别: 卖出\r\n股票代码: 000001\r\n委托价格: 8.00\r\n委托数量: 500股\r\n";
    const QString small = "操作类别: 卖出\r\n股票代码: 000001\r\n委托价格: 8.00\r\n委托数量: 300股\r\n";
    const std::vector<RandomWalk::accepted_prompt> accepted = {{"交易确认", market, Button::Ok},
                                                               {"交易确认", limit, Button::Ok},
                                                               {"交易确认", large, Button::Ok},
                                                               {"交易确认", small, Button::Ok}};
    const struct {
        const char* what;
        std::vector<practice::CentreRequest> orders;
        QStringList unconfirmed;
    } cases[] = {
        {"the priced order before the market one",
         {SentOrder("600000", "10.12", 300, "A100000001", "0"), SentOrder("600000", "10.30", 300, "A100000001", "0")},
         {}},
        {"the smaller order before the larger",
         {SentOrder("000001", "8.00", 300, "01", "1"), SentOrder("000001", "8.00", 500, "01", "1")},
         {}},
        {"a third order",
         {SentOrder("000001", "8.00", 300, "01"), SentOrder("000001", "8.00", 500, "01"),
          SentOrder("000001", "8.00", 100, "01")},
         {"000001 8.00 100"}},
        {"a sell against a buy", {SentOrder("600000", "10.12", 300, "A100000001", "1")}, {"600000 10.12 300"}},
        {"a market sell against a buy", {SentOrder("600000", "10.12", 300, "A100000001", "68")}, {"600000 10.12 300"}},
        {"more than both",
         {SentOrder("600000", "10.12", 300, "A100000001"), SentOrder("600000", "10.12", 300, "A100000001"),
          SentOrder("600000", "10.12", 100, "A100000001")},
         {"600000 10.12 100"}},
    };
    for (const auto& [what, orders, unconfirmed] : cases)
        EXPECT_EQ(UnconfirmedOrders(accepted, orders), unconfirmed) << what;

    // As a walk had them: a large order, two small ones and a large one again, of the same terms, each sent as it was
    // confirmed. The small ones may take the first large one's room only while each large order finds room elsewhere.
    const auto buying = [](int quantity) {
        return RandomWalk::accepted_prompt{"交易确认",
                                           Format("操作类别: 买入\r\n股票代码: 600000\r\n委托价格: 10.12\r\n"
                                                  "委托数量: %d股\r\n股东代码: A100000001\r\n",
                                                  quantity),
                                           Button::Ok};
    };
    const auto bought = [](int quantity) { return SentOrder("600000", "10.12", quantity, "A100000001", "0"); };
    EXPECT_THAT(UnconfirmedOrders({buying(300), buying(100), buying(100), buying(300)},
                                  {bought(300), bought(100), bought(100), bought(300)}),
                testing::IsEmpty());
    EXPECT_THAT(UnconfirmedOrders({buying(300), buying(100), buying(100), buying(300)},
                                  {bought(300), bought(100), bought(100), bought(300), bought(100)}),
                testing::ElementsAre("600000 10.12 100"));
}

// A page that sends its ticked rows asks one question for them: what the user said yes to is in the list on show.
TEST(WalkChecks, AListQuestionConfirmsTheTickedRowsOnShow)
{
    QWidget page;
    auto* list = new CQueryListCtrl(&page);
    list->setObjectName("parkedOrders");
    list->SetColumns(std::vector<list_column>(7));
    list->SetRows({{.cells = {"", "买入", "600000", "9.97", "300", "股", "A100000001"}, .checked = true},
                   {.cells = {"", "买入", "600036", "20.00", "100", "股", "A100000002"}, .checked = false}});
    page.show();
    const auto confirmed = ListedConfirmations("你确定要发送这些预埋单吗?");
    EXPECT_THAT(UnconfirmedOrders(confirmed, {SentOrder("600000", "9.97", 300, "A100000001", "0"),
                                              SentOrder("600036", "20.00", 100, "A100000002", "0")}),
                testing::ElementsAre("600036 20.00 100"));
    EXPECT_THAT(ListedConfirmations("您确定要撤单吗?"), testing::IsEmpty());
}

} // namespace
