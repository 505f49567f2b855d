#include "terminal/core/securities/base_info.h"

#include "libs/dbase/dbf_table.h"
#include "platform/files.h"
#include "support/prompt_script.h"
#include "support/terminal/securities.h"
#include "terminal/core/common/directories.h"

using namespace testing;

namespace {

using BaseInfo = SecuritiesTest;

void SaveBaseTable(const QStringList& columns, const QStringList& rows)
{
    std::vector<DbfField> fields;
    for (const QString& name : columns)
        fields.push_back({name, DbfField::Type::Character, 12});
    DbfTable table(fields);
    for (const QString& values : rows) {
        const int row = table.AppendRow();
        for (int column = 0; column < columns.size(); ++column)
            table.SetText(row, column, values.section(u',', column, column));
    }
    table.Save(HqCachePath("base.dbf"));
}

TEST_F(BaseInfo, TheFirstRowOfASecurityFillsItsRecord)
{
    SaveBaseTable({"GPDM", "SC", "LTAG", "DY", "HY", "SSDATE", "ZBNB", "ZGB", "GJG", "ZZC", "WFPLY", "TZMGJZ"},
                  {"600000,1,900,16,1,19991110,0,1000,300,5000,70,4.5", "600000,1,1,1,1,1,3,1,1,1,1,1",
                   "600005,0,50,1,1,1,3,1,1,1,1,1", "010107,1,20,3,4,20010731,6,20,0,0,0,0"});
    RecordOf(kShSteel)->tradableShares = 5;
    LoadBaseInfo();

    const stock_code_record& bank = *RecordOf(kShBank);
    EXPECT_EQ(bank.tradableShares, 900);
    EXPECT_EQ(RegionNames().value(bank.base.region - 1), "上海板块");
    EXPECT_EQ(IndustryNames().value(bank.base.industry - 1), "金融行业");
    EXPECT_EQ(bank.base.listingDate, 19991110);
    EXPECT_EQ(bank.base.reportMonths, 12);
    const finance_figures expected{.zgb = 1000, .zzc = 500, .wfply = 7, .tzmgjz = 4.5};
    EXPECT_EQ(BytesOf(bank.base.finance), BytesOf(expected));

    EXPECT_EQ(RecordOf(kShSteel)->tradableShares, 0);
    EXPECT_EQ(RecordOf(kShBond)->tradableShares, 20);
    EXPECT_EQ(RecordOf(kShBond)->base.listingDate, 0);
}

TEST_F(BaseInfo, ADamagedFileChangesNothing)
{
    SaveBaseTable({"GPDM", "LTAG"}, {"600000,900"});
    LoadBaseInfo();
    SaveFile(HqCachePath("base.dbf"), ReadFile(HqCachePath("base.dbf"))->chopped(9));
    Answer("打开base.dbf文件失败!");
    LoadBaseInfo();
    EXPECT_EQ(RecordOf(kShBank)->tradableShares, 900);
}

constexpr int kNodeTable = 84;
constexpr int kDataArea = kNodeTable + 4 * 100;

// The root's first child is a value named like the key beside it.
ByteWriter BlockFile()
{
    ByteWriter file;
    file.Text("Registry ver:1.0 (1999-9-28)", 64).I32(kNodeTable).I32(kDataArea).I32(4).I32(0).I32(4);
    const auto node = [&](const QString& name, int type, int length, int offset, int next, int child) {
        file.Text(name, 64).I32(type).I32(0).I32(length).I32(offset).I32(-1).I32(next).I32(-1).I32(child).I32(1);
    };
    node("Root", 0, 0, 0, -1, 1);
    node("Block", 65, 2, 2, 2, -1);
    node("Block", 1, 2, 0, -1, 3);
    node("Val", 65, 2 * 2813, 2, -1, -1);
    file.I16(2);
    file.Text("银行概念", 8).U8('x').I16(3).I16(0).Bytes("600000x123456x000001x600005x").PadTo(kDataArea + 2 + 2813);
    file.Text("ST板块", 9).I16(30000).PadTo(kDataArea + 2 + 2 * 2813);
    return file;
}

TEST_F(BaseInfo, ConceptSectorsHoldTheMembersThatAreKnown)
{
    SaveFile(HqCachePath("block.dat"), BlockFile().Data());
    LoadConceptSectors();
    EXPECT_THAT(g_conceptSectors,
                ElementsAre(FieldsAre("银行概念", ElementsAre(kShBank, kSzBank)), FieldsAre("ST板块", IsEmpty())));
}

TEST_F(BaseInfo, ADamagedSectorFileGivesNoSectors)
{
    constexpr int kValue = kNodeTable + 300;
    const std::pair<int, int> patches[] = {
        {0, 0},
        {64, -1},
        {64, INT32_MAX},
        {68, -200},
        {72, 5000},
        {72, -1},
        {72, 3},
        {kValue + 72, INT32_MAX},
        {kValue + 72, -1},
        {kValue + 72, 2813},
        {kValue + 76, -2},
        {kValue + 84, 2},
        {kValue + 92, 0},
        {kValue + 84, -7},
        {kValue + 84, 4},
    };
    for (const auto& [offset, value] : patches) {
        SaveFile(HqCachePath("block.dat"), BlockFile().Patch(offset, value).Data());
        g_conceptSectors = {{"旧的", {}}};
        LoadConceptSectors();
        EXPECT_THAT(g_conceptSectors, IsEmpty()) << offset << " " << value;
    }
}

} // namespace
