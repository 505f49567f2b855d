// The terminal's dialog number fields keep what is typed, and OK refuses a misfit whole, on the field.
#include "support/prompt_script.h"
#include "support/ui.h"
#include "terminal/controls/pickers/text_dialogs.h"
#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/grid/reports/report_dialogs.h"
#include "terminal/kline/cost/cost_settings_dialog.h"
#include "terminal/warnings/pages/condition_dialogs.h"
#include "terminal/warnings/pages/option_pages.h"

#include <QDialog>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Types over the field as a user does: focus, select all, keys.
void TypeOver(QAbstractSpinBox& field, const QString& text)
{
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, text);
}

} // namespace

TEST(NumberFields, AMisfitStaysAsTypedAndOkRefusesItOnTheField)
{
    stock_code_record record{};
    record.code = "600000";
    record.name = "浦发银行";
    price_warn_entry warning{};
    warning.upperPrice = 10.5F;
    const struct {
        const char* typed;
        std::function<std::unique_ptr<QDialog>()> make;
        const char* field;
        const char* refusal;
    } cases[] = {
        // A refused key used to make another number: "12.5" was 125, the box's last value came back on leaving.
        {"12.5", [] { return std::make_unique<CTextToolDlg>(); }, "size", "大小: 请输入一个在 1 和 50 之间的整数。"},
        {"2.5", [] { return std::make_unique<CStrengthParamDlg>(kDefaultStrengthDays); }, "days1",
         "区间天数１: 请输入一个在 1 和 299 之间的整数。"},
        {"1x", [] { return std::make_unique<CStrengthParamDlg>(kDefaultStrengthDays); }, "days2",
         "区间天数２: 请输入一个在 1 和 299 之间的整数。"},
        // A share's price has two decimals, so a third is no price of it.
        {"10.555",
         [&] { return std::make_unique<CPriceWarnDlg>(record, warning, CPriceWarnDlg::Caller::Page, nullptr); },
         "upper", "上破价: 请输入一个在 0.00 和 999999.00 之间的数字。"},
        {"-3", [&] { return std::make_unique<CPriceWarnDlg>(record, warning, CPriceWarnDlg::Caller::Page, nullptr); },
         "lower", "下破价: 请输入一个在 0.00 和 999999.00 之间的数字。"},
        // A day count beyond the range was once brought within it and added.
        {"1000", [] { return std::make_unique<CCbSetDlg>(); }, "days", "请输入一个在 5 和 500 之间的整数。"},
    };
    for (const auto& [typed, make, name, refusal] : cases) {
        SCOPED_TRACE(typed);
        const std::unique_ptr<QDialog> dialog = make();
        ShowAndActivate(*dialog);
        auto& field = Get<QAbstractSpinBox>(name, dialog.get());
        TypeOver(field, typed);
        QTest::keyClick(&field, Qt::Key_Tab);
        EXPECT_EQ(field.text(), typed);
        Answer(refusal);
        ClickButton("确定", dialog.get());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(field.hasFocus());
        EXPECT_EQ(field.text(), typed);
    }
}

// Where a field brings a whole number within its range, it still does; only a text that is no whole number is refused.
TEST(NumberFields, AWholeNumberOutOfRangeIsStillBroughtWithinIt)
{
    CTextToolDlg text;
    ShowAndActivate(text);
    TypeOver(Get<QAbstractSpinBox>("size", &text), "80");
    QTest::keyClick(&Get<QAbstractSpinBox>("size", &text), Qt::Key_Enter);
    EXPECT_EQ(text.result(), QDialog::Accepted);
    EXPECT_EQ(text.FontSize(), 50);

    COtherWarnPage radar;
    ShowAndActivate(radar);
    auto* ratio = radar.findChild<KeepingDoubleSpinBox*>();
    ASSERT_TRUE(ratio);
    TypeOver(*ratio, "2.5");
    Answer("量比倍数: 请输入一个在 1 和 1000 之间的整数。");
    EXPECT_FALSE(radar.Validate());
    EXPECT_EQ(ratio->cleanText(), "2.5");
}
