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
