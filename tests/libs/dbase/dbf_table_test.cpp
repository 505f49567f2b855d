#include "libs/dbase/dbf_table.h"

#include "platform/bytes.h"
#include "platform/format.h"
#include "support/environment.h"

#include <bit>

namespace {

using enum DbfField::Type;

// Two rows of NAME C(5) and LTAG N(7,2), as the format lays them out on the test's date.
QByteArray HandMadeTable()
{
    ByteWriter file;
    file.U8(3).U8(124).U8(6).U8(12).U32(2).U16(97).U16(13).PadTo(32);
    file.Text("NAME", 11).U8('C').U32(0).U8(5).U8(0).PadTo(64);
    file.Text("LTAG", 11).U8('N').U32(0).U8(7).U8(2).PadTo(96);
    return file.Bytes(ToGbk(u"\r 浦发   12.50 ab     -3.00\x1A")).Take();
}

TEST(DbfTable, CreatesTheStandardLayout)
{
    DbfTable table({{"NAME", Character, 5}, {"LTAG", Numeric, 7, 2}});
    for (const auto& [name, shares] : {std::pair("浦发银行", 12.5), std::pair("ab", -3.0)}) {
        const int row = table.AppendRow();
        table.SetText(row, 0, name);
        table.SetNumber(row, 1, shares);
    }
    EXPECT_EQ(table.ToBytes(), HandMadeTable());
}

TEST(DbfTable, UpdatesAndAppendsWithoutTouchingOtherCells)
{
    DbfTable table = DbfTable::FromBytes(HandMadeTable().replace(" ab", "*ab")).value();
    table.SetNumber(0, table.Column("ltag"), 7);
    table.SetNumber(0, table.Column("ABSENT"), 9);
    table.SetText(table.AppendRow(), table.Column("NAME"), "new");
    table.SetText(2, table.Column("LTAG"), "　12.5"); // a GBK blank, which takes the road of text
    ASSERT_TRUE(table.Save("base.dbf"));

    const DbfTable read = DbfTable::Load("BASE.DBF").value();
    ASSERT_EQ(read.RowCount(), 3);
    EXPECT_EQ(read.Text(0, 0), "浦发");
    EXPECT_EQ(read.Number(0, 1), 7);
    EXPECT_EQ(read.Int(1, 1), -3);
    EXPECT_EQ(read.Text(2, 0), "new");
    EXPECT_EQ(read.Number(2, 1), 12.5);
    EXPECT_EQ(read.Text(0, read.Column("ABSENT")), "");
    EXPECT_TRUE(read.IsDeleted(1));
    EXPECT_FALSE(read.IsDeleted(2));
}

TEST(DbfTable, AWideNumberLosesDecimalsButNeverItsMagnitude)
{
    DbfTable table({{"N", Numeric, 7, 2}});
    table.AppendRow();
    const std::pair<double, QString> cases[] = {
        {12345.67, "12345.7"}, {1234567.4, "1234567"}, {123456789, "1.2e+08"}, {std::nan(""), ""}};
    for (const auto& [number, text] : cases) {
        table.SetNumber(0, 0, number);
        EXPECT_EQ(table.Text(0, 0), text);
    }
}

// The usual cells take a quicker road than the rest; both read a cell as atof reads its text, to the last bit.
TEST(DbfTable, ReadsEveryNumberAsItsText)
{
    DbfTable table({{"N", Numeric, 18, 6}});
    table.AppendRow();
    for (const char* text :
         {"3987505.250000", "-0.1", "-0", "-.5", "5.", "0.000000000000001", "999999999999999", "1234567890123456",
          "9007199254740993", "0.30000000000000004", "1e5", "+3", "1.2.3", "12 3", "- 5", "-", ".", "", "\t7"}) {
        table.SetText(0, 0, text);
        const double number = table.Number(0, 0);
        const double expected = ParseDouble(table.Text(0, 0));
        EXPECT_EQ(std::bit_cast<uint64_t>(number), std::bit_cast<uint64_t>(expected)) << text;
    }
}

TEST(DbfTable, RefusesDamagedFiles)
{
    const QByteArray whole = HandMadeTable();
    for (qsizetype size = 0; size < whole.size() - 1; ++size) // only the end mark may be missing
        EXPECT_FALSE(DbfTable::FromBytes(whole.first(size))) << size;
    for (const int offset : {0, 7, 9, 10, 48}) { // version, row count, header size, row size, field width
        QByteArray damaged = whole;
        damaged[offset] = '\xF0';
        EXPECT_FALSE(DbfTable::FromBytes(damaged)) << offset;
    }
    EXPECT_FALSE(DbfTable::Load("missing.dbf"));
}

} // namespace
