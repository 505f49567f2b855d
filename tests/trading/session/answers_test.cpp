#include "platform/files.h"
#include "support/environment.h"
#include "trading/session/answers/field_values.h"
#include "trading/session/answers/xml_reader.h"
#include "trading/session/rules/input_class.h"
#include "trading/session/settings/trade_settings.h"

using F = FieldId;

namespace {

CWtCommon PageOf(std::initializer_list<int> contracts, int total)
{
    CWtCommon page;
    page.SetTotalReturn(total);
    for (int contract : contracts)
        page.AddLine(WtLine().SetItemValue(F::ContractNumber, contract));
    return page;
}

std::optional<QString> ReplyMessage(const QByteArray& document)
{
    SaveFile("reply.xml", document);
    CXmlReader reader;
    const xml_node* result = reader.LoadFile("reply.xml") ? reader.FindPath("/ VERIFY /ret/") : nullptr;
    return result ? CXmlReader::FindAttribute(*result, "Msg") : std::nullopt;
}

} // namespace

TEST(StoredAnswers, EveryRowOpensItsOwnLine)
{
    CStoredAnswers store(StructId::TodayOrders);
    store.Append(PageOf({1, 2}, 4));
    store.Append(PageOf({3}, 4));
    EXPECT_TRUE(store.HasMoreToFetch());
    store.Append(PageOf({}, 4));
    EXPECT_FALSE(store.HasMoreToFetch());

    ASSERT_EQ(store.Rows().size(), 3u);
    for (int contract = 1; const auto& row : store.Rows())
        EXPECT_EQ(store.OpenStoredAnswer(row.index)->Int(F::ContractNumber), contract++);
    for (RowIndex missing : {0x00000000u, 0x00030000u, 0x00010003u, 0xFFFFFFFFu})
        EXPECT_FALSE(store.OpenStoredAnswer(missing));
}

TEST(FieldValues, OnlyKnownCodesBecomeTexts)
{
    EXPECT_EQ(GetFieldValueText(F::Operation, "A"), "中签放弃");
    EXPECT_EQ(GetFieldValueText(F::AccountType, "13"), "三板B股");
    for (const QString value : {"9", "", "买"})
        EXPECT_EQ(GetFieldValueText(F::Operation, value), value);
    EXPECT_EQ(GetFieldValueText(F::Quantity, "1"), "1");
}

TEST(FieldValues, CellsCompareByTheirColumnsMark)
{
    using enum ColumnMark;
    const std::tuple<QString, QString, ColumnMark, int> cases[] = {
        {" 9", "10", Integer, -1}, {"9", "10", Text, 1},      {"20000000.01", "20000000.02", Number, -1},
        {"600", "6000", Text, -1}, {"卖出", "买入", Text, 1}, {"a ", " a", Text, 0},
        {"1", "2", None, 0},
    };
    for (const auto& [a, b, mark, expected] : cases) {
        EXPECT_EQ(CompareListCells(a, b, Qt::AscendingOrder, mark), expected) << a;
        EXPECT_EQ(CompareListCells(a, b, Qt::DescendingOrder, mark), -expected) << a;
    }
}

TEST(FieldValues, ProfitFollowsThePriceOnlyForAWholeHolding)
{
    WtLine row;
    row.SetItemValue(F::Code, "900901").SetItemValue(F::HeldQuantity, 100).SetItemValue(F::AvailableQuantity, 100);
    row.SetItemValue(F::MarketValue, "100").SetItemValue(F::Profit, "5");
    const position_profit whole = ComputePositionProfit(row, 0.9);
    EXPECT_EQ(std::tie(whole.profit, whole.sign, whole.currency), std::tuple("-5.000", -1, TradeCurrency::UsDollar));

    const position_profit part = ComputePositionProfit(row.SetItemValue(F::HeldQuantity, 200), 0.9);
    EXPECT_EQ(std::tie(part.profit, part.marketValue, part.change), std::tuple("5.000", "90.000", 0));
}

TEST(InputClasses, AcceptOnlyWhatFits)
{
    using enum InputClass;
    const std::tuple<InputClass, QStringList, QStringList> cases[] = {
        {Digits, {"", "0123"}, {"1.", "１", "-1"}},         {Letters, {"aZ"}, {"a1", "中"}},
        {Decimal, {".", "12.34"}, {"1.234", "1.2.", "-1"}}, {Email, {"a1@b.c"}, {"a b"}},
        {NetworkAddress, {"1.2.3.4"}, {"1.2.3.4."}},        {Masked, {"**"}, {"*1"}},
        {SignedDecimal, {"1-.234"}, {"--1", "1.."}},        {InputClass(42), {"中 --"}, {}},
    };
    for (const auto& [inputClass, accepted, refused] : cases) {
        for (const QString& text : accepted + refused)
            EXPECT_EQ(ValidateInputText(text, inputClass, 2), accepted.contains(text)) << text;
    }
    g_serverOptions.unlimitedPriceDecimals = true;
    EXPECT_TRUE(ValidateInputText("1.23456", Decimal, 2));
}

TEST(XmlReader, FindsTheMessageHoweverASiteWritesIt)
{
    for (const QByteArray& document : {
             ToGbk(u"<?xml version='1.0' encoding='GB2312'?>\r\n<verify><ret code='0' msg=\"甲&乙\"/></verify>\r\n"),
             ToGbk(u"\n<Verify><RET><code>0</code><msg> 甲&amp;乙 </MSG></ret><ret msg='2'/></verify>"),
             QByteArray("\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><verify><ret msg='甲&amp;乙'/></verify>"),
         })
        EXPECT_EQ(ReplyMessage(document), "甲&乙") << document.data();
    EXPECT_EQ(ReplyMessage("<verify><ret msg=''/></verify>"), "");

    const QByteArray deep = "<verify><ret msg='x'/>" + QByteArray("<a>").repeated(100'000);
    for (const QByteArray& document : QByteArrayList{"", "<verify><ret msg=x/></verify>", "<verify><ret msg='x'/>",
                                                     "<verify><ret msg='x'></verify>", "<verify><ret/></verify>", deep})
        EXPECT_FALSE(ReplyMessage(document)) << document.left(40).data();
}
