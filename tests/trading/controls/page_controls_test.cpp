#include "support/prompt_script.h"
#include "support/ui.h"
#include "trading/controls/choose_dlg.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/switch_bar.h"
#include "trading/controls/trade_button.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

TEST(EditHelpers, StepsStayWithinTheirLimits)
{
    QLineEdit edit;
    const auto quantity = [&](const char* text, QuantityStep step, int steps) {
        edit.setText(text);
        StepQuantityEdit(edit, step, steps);
        return edit.text();
    };
    EXPECT_EQ(quantity("", QuantityStep::Shares, 1), "100");
    EXPECT_EQ(quantity("5", QuantityStep::BondSheets, -1), "0");
    EXPECT_EQ(quantity("99999999999", QuantityStep::BondLots, 1), "999999999");

    const auto price = [&](const char* text, int decimals, int steps) {
        edit.setText(text);
        StepPriceEdit(edit, decimals, steps);
        return edit.text();
    };
    EXPECT_EQ(price("10.09", 2, 1), "10.10");
    EXPECT_EQ(price("0", 2, -1), "0.00");
    EXPECT_EQ(price("9999.9995", 3, 1), "10000.000");
}

TEST(EditHelpers, TypingThatDoesNotFitIsDropped)
{
    QLineEdit edit;
    ValidateEditInput(edit, InputClass::Digits);
    ValidateEditInput(edit, InputClass::Decimal, 2);
    QTest::keyClicks(&edit, "1a0..567");
    EXPECT_EQ(edit.text(), "10.56");
}

TEST(EditHelpers, AFieldThatKeepsMisfitsIsReadWholeOrNotAtAll)
{
    QLineEdit edit;
    ValidateEditInput(edit, InputClass::Digits, 0, Misfit::Kept);
    const struct {
        const char* typed;
        bool fits;
    } cases[] = {{"125", true}, {"12.5", false}, {"57.60", false}, {"1a", false}, {"", true}};
    for (const auto& [typed, fits] : cases) {
        edit.clear();
        QTest::keyClicks(&edit, typed);
        EXPECT_EQ(edit.text(), typed);
        EXPECT_EQ(FitsInput(edit), fits) << typed;
    }
    ValidateEditInput(edit, InputClass::Decimal, 2, Misfit::Kept);
    edit.setText("10.56");
    EXPECT_TRUE(FitsInput(edit));
    edit.setText("10.567");
    EXPECT_FALSE(FitsInput(edit));
}

TEST(TradeButton, EnterPressesItOnceHoweverLongItIsHeld)
{
    CTradeButton button("买入");
    const QSignalSpy clicks(&button, &QPushButton::clicked);
    for (const bool repeated : {false, true, true}) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, {}, {}, repeated);
        QApplication::sendEvent(&button, &enter);
    }
    EXPECT_EQ(clicks.size(), 1);
}

TEST(SwitchBar, ReportsOnlyAnotherSwitch)
{
    CSwitchBar bar;
    bar.resize(400, 20);
    for (const char* name : {"股票", "基金", "期货", "理财", "服务"})
        bar.AddItem(name);
    EXPECT_EQ(bar.ItemRect(4), QRect(320, 0, 78, 20));

    const QSignalSpy chosen(&bar, &CSwitchBar::Chosen);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {10, 10});
    QTest::mouseClick(&bar, Qt::RightButton, {}, {170, 10});
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0], 2);
}

TEST(ChooseDlg, OkNeedsASelection)
{
    CChooseDlg dialog("请选择合适的绿色通道服务器:");
    for (int n = 0; n < 12; ++n)
        dialog.AddChoice(QString::number(n));
    dialog.SetSelection(11);
    ShowAndActivate(dialog);
    Screenshot(dialog, "trade_choose");
    auto& list = Get<QListWidget>("choices");
    EXPECT_EQ(list.count(), CChooseDlg::kMaxChoices);
    Click("ok");
    EXPECT_TRUE(dialog.isVisible());

    list.setCurrentRow(3);
    Click("ok");
    EXPECT_EQ(dialog.Selection(), 3);
}

// A field with no message of its own refuses a misfit in the standard words for what it takes, and nothing else
// turns the misfit into a number: no step, and no quote over a price.
TEST(EditHelpers, AMisfitIsRefusedInTheStandardWordsAndNeverStepped)
{
    QLineEdit edit;
    const struct {
        InputClass inputClass;
        const char* typed;
        const char* refusal;
    } cases[] = {{InputClass::Digits, "1000.5", "请输入一个整数。"},
                 {InputClass::Decimal, "38a", "请输入一个数字。"},
                 {InputClass::SignedDecimal, "-1.2.3", "请输入一个数字。"},
                 {InputClass::LettersAndDigits, "cu27.02", "请只输入字母和数字。"},
                 {InputClass::NetworkAddress, "10.0.0.1x", "请输入有效的内容。"}};
    for (const auto& [inputClass, typed, refusal] : cases) {
        SCOPED_TRACE(typed);
        ValidateEditInput(edit, inputClass, 0, Misfit::Kept);
        edit.clear();
        QTest::keyClicks(&edit, typed);
        EXPECT_EQ(edit.text(), typed);
        EXPECT_EQ(MisfitText(inputClass), refusal);
        Answer(refusal);
        EXPECT_FALSE(RefuseMisfit(edit));
        EXPECT_EQ(edit.selectedText(), typed);
    }

    ValidateEditInput(edit, InputClass::Decimal, 2, Misfit::Kept);
    for (const auto& [text, follows, fills] : std::vector<std::tuple<QString, bool, bool>>{{"", false, true},
                                                                                           {"0", false, true},
                                                                                           {"12.50", false, false},
                                                                                           {"12.50", true, true},
                                                                                           {"38a", false, false},
                                                                                           {"38a", true, false}}) {
        edit.setText(text);
        EXPECT_EQ(QuoteMayFillPrice(edit, follows), fills) << text.toStdString() << follows;
        if (!FitsInput(edit)) {
            StepPriceEdit(edit, 2, 1);
            EXPECT_EQ(edit.text(), text);
        }
    }
    ValidateEditInput(edit, InputClass::Digits, 0, Misfit::Kept);
    edit.setText("12.5");
    StepQuantityEdit(edit, QuantityStep::Shares, 1);
    EXPECT_EQ(edit.text(), "12.5");
    edit.setText("125");
    EXPECT_TRUE(RefuseMisfit(edit));
}
