#include "platform/files.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "support/ui.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/tools/custom_select.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

class CustomSelection : public BarsTest {
protected:
    static custom_condition Make(int id, CustomComparison comparison, double value)
    {
        return MakeCustomCondition(*FindQuantity(id), comparison, value);
    }
};

} // namespace

TEST_F(CustomSelection, ConditionsCompareAndFailWithoutTheQuantity)
{
    stock_code_record record = *RecordOf(kShBank);
    record.base.finance.zgb = 10000;
    quote_snapshot quote{};
    quote.prevClose = 8;
    const QuantitySource source{record, quote, kShBank};
    EXPECT_EQ(Make(0, kGreater, 10000).text.Text(), "总股本 > 10000.00万股");
    EXPECT_EQ(Make(60, kLess, 30).text.Text(), "上市天数 < 30天");
    struct Case {
        custom_condition condition;
        bool holds;
    };
    const Case cases[] =
        {
            {Make(0, kGreater, 10000), false},   {Make(0, kEqual, 10000.00005), true},
            {Make(0, kEqual, 10000.001), false}, {Make(0, kLess, 10001), true},
            {Make(40, kLess, 100), false}, // 现价 of a security that has not traded today
        };
    for (const Case& test : cases)
        EXPECT_EQ(EvaluateCondition(test.condition, source), test.holds) << test.condition.text.Text().toStdString();
}

// A value that is no number of the quantity's kind stays as typed, and OK refuses it by the quantity's name.
TEST_F(CustomSelection, AConditionsValueThatIsNoNumberIsRefusedByItsQuantitysName)
{
    for (const auto& [id, typed, refusal] :
         {std::tuple{0, "12.5x", "总股本: 请输入一个数字。"}, std::tuple{60, "30.5", "上市天数: 请输入一个整数。"}}) {
        SCOPED_TRACE(typed);
        CCustomConditionDlg dialog(*FindQuantity(id), nullptr, nullptr);
        ShowAndActivate(dialog);
        Type("value", typed, &dialog);
        Answer(refusal);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Get<QLineEdit>("value", &dialog).selectedText(), typed);
    }
}

TEST_F(CustomSelection, AFileKeepsItsModeAndABadOneLeavesTheList)
{
    const std::vector conditions{Make(0, kGreater, 10000), Make(61, kLess, 20)};
    const QByteArray bytes = SchemeFileBytes(kAnyCondition, conditions);
    ASSERT_EQ(bytes.size(), 8 + 60 * 2);
    ASSERT_TRUE(SaveFile(UserPath("big.cus"), bytes));
    QByteArray badId = bytes;
    badId[8] = 99;
    ASSERT_TRUE(SaveFile(UserPath("bad.cus"), badId));

    CCustomSelectDlg dialog;
    dialog.show();
    ASSERT_TRUE(dialog.LoadConditions("big.cus"));
    EXPECT_TRUE(Get<QRadioButton>("combineAny", &dialog).isChecked());
    EXPECT_EQ(Get<QListWidget>("conditions", &dialog).item(1)->text(), "KDJ中的J值 < 20");
    Answer("已损坏");
    EXPECT_FALSE(dialog.LoadConditions("bad.cus"));
    EXPECT_EQ(dialog.Conditions().size(), 2U);
    EXPECT_FALSE(ParseCustomFile(bytes.first(bytes.size() - 1)));
    // The records read lie unaligned, as packed as the file.
    const auto file = ParseCustomFile(bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->records[0].Value(*FindQuantity(0)), 10000);
    EXPECT_EQ(file->records[1].Value(*FindQuantity(61)), 20);
}

TEST_F(CustomSelection, TheRunWritesTheStocksThatPassIntoTheConditionSector)
{
    RecordOf(kShBank)->base.finance.zgb = 50000;
    RecordOf(kSzBank)->base.finance.zgb = 20000;
    RecordOf(kShSteel)->base.finance.zgb = 5000;
    CCustomSelectDlg dialog;
    dialog.show();
    const WhenShown condition("添加定制条件", [](QWidget& window) {
        Type("value", "10000", &window);
        ClickButton("加入条件", &window);
    });
    Click("addCondition", &dialog);
    ASSERT_EQ(dialog.Conditions().size(), 1U);
    Click("startSelection", &dialog);
    const StockList selected = ReadBlockFile(BlockId::Condition());
    EXPECT_TRUE(std::ranges::find(selected, kShBank) != selected.end());
    EXPECT_TRUE(std::ranges::find(selected, kSzBank) != selected.end());
    EXPECT_TRUE(std::ranges::find(selected, kShSteel) == selected.end());
}
