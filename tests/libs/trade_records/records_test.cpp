#include "libs/trade_records/build_number.h"
#include "libs/trade_records/polymer.h"
#include "libs/trade_records/record.h"
#include "support/environment.h"

using enum FieldId;

namespace {

CWtDict SmallDictionary()
{
    CWtDict dictionary;
    dictionary.SetBuildNo(7);
    dictionary.AddField({Code, FieldType::Code, FieldAlignment::Centre, "证券代码"});
    dictionary.AddField({LoginValue, FieldType::Integer, FieldAlignment::Right, "登录值", true, true});
    dictionary.AddStruct(AnswerOf(StructId::Positions), {LoginValue, Code});
    return dictionary;
}

CWtCommon SmallRecord()
{
    CWtCommon record;
    record.SetTotalReturn(450);
    record.AddLine(WtLine().SetItemValue(Code, "x").SetItemValue(Name, "甲|乙").SetItemValue(Code, "600000"));
    record.AddLine(WtLine().SetItemValue(Quantity, -100).SetItemBinaryValue(CertificateData, QByteArray(3, 0)));
    return record;
}

} // namespace

TEST(Record, ComesBackAsItWasWritten)
{
    const QByteArray data = SmallRecord().Encode();
    EXPECT_EQ(data.size(), SmallRecord().GetUsedBufferLen());
    EXPECT_FALSE(CWtCommon::CreateStruct(SmallDictionary(), AnswerOf(StructId::Funds), data));

    const auto record = CWtCommon::CreateStruct(SmallDictionary(), AnswerOf(StructId::Positions), data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->LogText(), "0||450\r\n140=600000|141=甲|乙\r\n144=-100|819=***");
    EXPECT_EQ(record->Line(2).Int(Quantity), -100);
    EXPECT_EQ(record->Line(2).GetItemBinaryValueFromID(CertificateData), QByteArray(3, 0));
    EXPECT_FALSE(record->Line(0).Has(Code) || record->Line(3).Has(Code));

    const auto failure = CWtCommon::Decode(CWtCommon::Failure(-4, "资金不足").Encode());
    EXPECT_FALSE(failure->Succeeded());
    EXPECT_EQ(failure->GetErrmsg(), "资金不足");
}

TEST(Record, LogsNoSecret)
{
    WtLine line;
    for (int id : {134, 135, 136, 137, 138, 803, 804, 805, 819, 1104})
        line.SetItemValue(FieldId(id), "hush");
    CWtCommon record;
    record.AddLine(line);
    EXPECT_FALSE(record.LogText().contains("hush"));
    EXPECT_EQ(record.LogText().count("=****"), 10);
}

TEST(Record, CachedFieldsFillOnlyWhatARequestLeavesOpen)
{
    CWtCommon information, request;
    information.AddLine(WtLine().SetItemValue(LoginValue, 5).SetItemValue(Code, "600000"));
    const CWtCache cache = information.ExtractCacheField(SmallDictionary());
    request.FillCacheAndAddLine({}, cache);
    request.FillCacheAndAddLine(WtLine().SetItemValue(LoginValue, 6), cache);
    EXPECT_EQ(request.LogText(), "0||2\r\n281=5\r\n281=6");
}

TEST(Dictionary, IsImportedWhole)
{
    CWtDict dictionary;
    ASSERT_TRUE(dictionary.ImportCommon(SmallDictionary().Export()));
    EXPECT_EQ(dictionary.GetBuildNo(), 7);
    EXPECT_TRUE(
        std::ranges::equal(dictionary.GetFieldIDs(AnswerOf(StructId::Positions)), std::array{LoginValue, Code}));
    EXPECT_EQ(dictionary.GetFieldInfo(Code)->title, "证券代码");
    EXPECT_TRUE(dictionary.GetFieldInfo(LoginValue)->hidden);

    CWtDict undescribed;
    undescribed.AddStruct(StructId::Order, {Price});
    EXPECT_FALSE(dictionary.ImportCommon(undescribed.Export()));
    EXPECT_EQ(dictionary.GetBuildNo(), 7);
}

TEST(TradeRecords, RefuseDataThatIsCutShort)
{
    const QByteArray record = SmallRecord().Encode(), dictionary = SmallDictionary().Export();
    const QByteArray container = CPolymer().SetData(15, dictionary).SetData(3, "x").SetData(4, {}).Encode();
    for (qsizetype size = 0; size < record.size(); ++size)
        EXPECT_FALSE(CWtCommon::Decode(record.first(size))) << size;
    for (qsizetype size = 0; size < dictionary.size(); ++size)
        EXPECT_FALSE(CWtDict().ImportCommon(dictionary.first(size))) << size;
    for (qsizetype size = 1; size < container.size(); ++size)
        EXPECT_FALSE(CPolymer::Create(container.first(size))) << size;

    EXPECT_EQ(CPolymer::Create(container)->GetData(15), dictionary);
    EXPECT_FALSE(CPolymer::Create(container)->Has(4));
    EXPECT_TRUE(CPolymer::Create({})->IsEmpty());
}

TEST(BuildNumber, ReadsTheCompilersDate)
{
    EXPECT_EQ(MakeBuildNo("Jun 21 2007", "11:35:10"), "20070621.1135");
    EXPECT_EQ(MakeBuildNo("Feb  3 2024", "09:05:00"), "20240203.0905");
}
