#include "journeys/trading/order_journey.h"
#include "support/ui.h"
#include "trading/orders/quote_panel.h"
#include "trading/session/host_api.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/special/parked_order_edit_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

// Codes, prices and quantities are typed as they are, whatever state the input method is in.
TEST_F(OrderJourney, TheBuyPagesFieldsTakeNoComposition)
{
    Start();
    Open(PageId::Buy, "600000");
    for (const char* field : {"code", "price", "quantity"})
        EXPECT_FALSE(TakesComposition(Get(field))) << field;
}

// An ID number is digits and an X: typed as it is too, where the other details of the account take Chinese.
TEST_F(OrderJourney, TheIdNumbersTakeNoCompositionAndTheNamesDo)
{
    Start();
    OpenPage(PageId::ClientInfo, "修改资料");
    Settle();
    EXPECT_FALSE(TakesComposition(Get("documentNumber")));
    EXPECT_TRUE(TakesComposition(Get("name")));
    EXPECT_TRUE(TakesComposition(Get("address")));
}

// Ctrl+Space switches the input method: on the button with the focus it presses nothing. Space alone presses it.
TEST_F(OrderJourney, SpaceWithCtrlPressesNoButtonOfAPage)
{
    Start();
    Open(PageId::Buy, "600000");
    Type("price", "10");
    Type("quantity", "100");
    Get("submit").setFocus();
    Press(Qt::Key_Space, Qt::ControlModifier);
    Idle();
    EXPECT_TRUE(PromptTexts().isEmpty()) << Prompts();
    Answer("交易确认", Button::Cancel);
    Press(Qt::Key_Space);
    Idle();
    EXPECT_TRUE(AllAnswered());

    OpenPage(PageId::ClientInfo, "修改资料");
    Settle();
    Type("mobile", "13911112222");
    Get("change").setFocus();
    Press(Qt::Key_Space, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(PromptTexts().size(), 1) << Prompts();
    Answer("请输入用户姓名!");
    Press(Qt::Key_Space);
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_TRUE(Get("name").hasFocus());
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());
}

namespace {

constexpr char kSpecialAccount[] = "10000005";

struct misfit_case {
    PageId page;
    const char* codeField; // typed and confirmed first, when the page describes a code
    const char* code;
    const char* field;
    const char* typed;
    const char* button;
    const char* prompt;
};

} // namespace

// A character a number or code field does not take stays where it was typed, and the page refuses the text whole
// with its message for an invalid value: "12.5" is never read as 125, nor "10.5a" as 10.5.
TEST_F(OrderJourney, TheSpecialPagesKeepAMisfitAndRefuseItWhole)
{
    Start(kSpecialAccount);
    const misfit_case cases[] = {
        {PageId::MarginBuy, "code", "600000", "quantity", "12.5", "submit", "输入的交易数量无效!"},
        {PageId::MarginBuy, "code", "600000", "price", "10.5a", "submit", "输入的交易价格无效!"},
        {PageId::RepayCash, nullptr, nullptr, "quantity", "12.555", "submit", "输入的还款金额无效!"},
        {PageId::FuturesOrder, "contract", "cu2702", "quantity", "1.5", "submit", "输入的开仓数量无效!"},
        {PageId::FuturesOrder, "contract", "cu2702", "price", "68550.1234", "submit", "输入的开仓价格无效!"},
        {PageId::ConvertibleBonds, "code", "110036", "quantity", "1.5", "submit", "输入的转股数量无效!"},
        {PageId::PortfolioBasket, nullptr, nullptr, "shares", "1.5", "confirm", "委托数量不对!"},
    };
    for (const misfit_case& each : cases) {
        SCOPED_TRACE(std::string(each.field) + " " + each.typed);
        OpenPage(each.page, "委托");
        Idle();
        if (each.codeField) {
            Type(each.codeField, each.code);
            Press(Qt::Key_Return);
            Idle();
        }
        Type(each.field, each.typed);
        EXPECT_EQ(Get<QLineEdit>(each.field).text(), QString(each.typed));
        Answer(each.prompt);
        Click(each.button);
        Idle();
    }
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());
    EXPECT_TRUE(Centre().Requests(StructId::ConvertibleBond).empty());
}

// The pre-set order dialog reads its fields as the pages do, and says which one it cannot take.
TEST_F(OrderJourney, ThePresetOrderDialogRefusesAMisfitWhole)
{
    Start();
    ChooseFunction("预埋单");
    Idle();
    for (const auto& [field, typed, problem] :
         std::vector<std::array<QString, 3>>{{"code", "6000a0", "请输入六位股票代码和正确的代码!"},
                                             {"price", "10.5a", "请输入有效的交易价格!"},
                                             {"quantity", "12.5", "输入的交易数量无效!"}}) {
        SCOPED_TRACE(typed.toStdString());
        bool kept = false;
        CParkedOrderEditDlg dialog(
            std::nullopt, [&](const parked_order&) { return kept = true; }, Page().window());
        dialog.show();
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            EXPECT_FALSE(label->text().endsWith("::")) << label->text().toStdString();
        const QString fitting[] = {"600000", "10.50", "100"};
        for (const auto& [name, text] :
             {std::pair{"code", fitting[0]}, {"price", fitting[1]}, {"quantity", fitting[2]}})
            Type(name, name == field ? typed : text, &dialog);
        Settle();
        static_cast<QDialog&>(dialog).accept(); // its OK
        Settle();
        EXPECT_EQ(Get<QLineEdit>(field, &dialog).text(), typed);
        EXPECT_EQ(Get<QLabel>("status", &dialog).text(), problem);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(kept);
    }
}

// A price kept as typed is no 0: a quote that comes after it, also while the prices follow the quotes, leaves it.
TEST_F(OrderJourney, AQuoteLeavesAMisfitPriceAsTyped)
{
    Start(kSpecialAccount);
    g_tradeSettings.traceQuotes = true;
    for (const PageId page : {PageId::Buy, PageId::MarginBuy}) {
        SCOPED_TRACE(int(page));
        OpenPage(page, "委托");
        Idle();
        Type("code", "600000");
        Press(Qt::Key_Return);
        Idle();
        pushed_quote quote{.prevClose = 10, .bidPrice = {10.4F}, .askPrice = {10.5F}};
        quote.code = "600000";
        SendMsg(&Page(), HOST_PUSH_QUOTE, sizeof(quote), MsgParam(&quote));
        EXPECT_NE(Price(), "");
        Type("price", "38a");
        SendMsg(&Page(), HOST_PUSH_QUOTE, sizeof(quote), MsgParam(&quote));
        EXPECT_EQ(Price(), "38a");
    }

    // The futures page asks the centre for its quotes at the refresh interval.
    g_tradeSettings.quoteRefresh = std::chrono::seconds(1);
    OpenPage(PageId::FuturesOrder, "委托");
    Idle();
    Type("contract", "cu2702");
    Idle();
    EXPECT_NE(Price(), "");
    Type("price", "38a");
    const size_t asked = Centre().Requests(StructId::Quote).size();
    Clock::Advance(g_tradeSettings.quoteRefresh);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::Quote).size() > asked; }));
    Idle();
    EXPECT_EQ(Price(), "38a");
}

// The standard words say which field they are about, by the caption that the page shows for it: a label, the check
// box before it, or the caption of the combo box whose edit it is. A stop price, which no request reads, is refused
// as the user leaves it; the others when the page or its dialog reads them. What was typed stays, to be mended.
TEST_F(OrderJourney, AFieldRefusedInTheStandardWordsIsNamedByItsCaption)
{
    Start(kSpecialAccount);
    const struct {
        PageId page;
        const char* pageTitle;
        const char* dialog; // the page's dialog that holds the field, if it is in one
        const char* field;
        const char* typed;
        const char* button; // that reads the field; none: the user leaves it for the quantity
        const char* refusal;
    } cases[] = {
        {PageId::FuturesOrder, "委托", nullptr, "lossPrice", "12.5x", nullptr, "止损: 请输入一个数字。"},
        {PageId::FuturesOrder, "委托", nullptr, "profitPrice", "1..5", nullptr, "止盈: 请输入一个数字。"},
        {PageId::FuturesOrder, "委托", nullptr, "contract", "cu27.0", "submit", "合约代码: 请只输入字母和数字。"},
        {PageId::CustomPortfolio, "自定义组合单", "新增组合或添加成份股", "portfolioCode", "ZH-1", "ok",
         "组合代码: 请只输入字母和数字。"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.field);
        OpenPage(each.page, each.pageTitle);
        Idle();
        const auto refuse = [&](QWidget* window) {
            Type(each.field, each.typed, window);
            Answer(each.refusal);
            if (each.button)
                Click(each.button, window);
            else
                QTest::mouseClick(&Get("quantity"), Qt::LeftButton);
            Idle();
            ASSERT_FALSE(PromptTexts().empty());
            EXPECT_EQ(PromptTexts().back(), each.refusal);
            auto* edit = qobject_cast<QLineEdit*>(&Get(each.field, window));
            const QString kept = edit ? edit->text() : Get<QComboBox>(each.field, window).currentText();
            EXPECT_EQ(kept, each.typed);
        };
        if (!each.dialog) {
            refuse(nullptr);
            continue;
        }
        const WhenShown dialog(each.dialog, [&](QWidget& window) {
            refuse(&window);
            EXPECT_TRUE(window.isVisible());
            Click("cancel", &window);
        });
        Click("add");
        Idle();
        EXPECT_TRUE(dialog.Done());
    }
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());
}

// Fields whose pages have no message of their own for a misfit keep it and refuse it whole in the standard words,
// and nothing is sent.
TEST_F(OrderJourney, FieldsWithoutAMessageOfTheirOwnRefuseAMisfitInTheStandardWords)
{
    Start(kSpecialAccount);
    OpenPage(PageId::FuturesOrder, "委托");
    Idle();
    Type("contract", "cu27.0");
    Type("price", "68550");
    Type("quantity", "1");
    EXPECT_EQ(Get<QComboBox>("contract").currentText(), "cu27.0");
    Answer("请只输入字母和数字。");
    Click("submit");
    Idle();
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());

    // Read by no request, a stop price is refused as the user leaves it, and kept.
    Type("lossPrice", "12.5x");
    Answer("请输入一个数字。");
    QTest::mouseClick(&Get("quantity"), Qt::LeftButton);
    Idle();
    EXPECT_EQ(Get<QLineEdit>("lossPrice").text(), "12.5x");
}
