#include "platform/bytes.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "support/environment.h"

TEST(Gbk, ConvertsBothWays)
{
    const QByteArray bytes = QByteArray::fromHex("c6d6b7a2d2f8d0d0") + "A" + QByteArray::fromHex("a3c1");
    EXPECT_EQ(ToGbk(u"浦发银行AＡ"), bytes);
    EXPECT_EQ(FromGbk(bytes), "浦发银行AＡ");
    EXPECT_EQ(GbkWidth(u"浦发A"), 5);
    EXPECT_EQ(ToGbk(u"a\u0E01"), "a?");
}

TEST(Gbk, DamagedBytesCostOnlyThemselves)
{
    EXPECT_EQ(FromGbk("\xC6\xD6\xB7"), "浦");
    EXPECT_EQ(FromGbk("\xC6,1"), "\uFFFD,1");
    EXPECT_EQ(FromGbk(QByteArrayView("a\xC6\0b", 4)), "a");
}

TEST(Gbk, OrdersByBytes)
{
    EXPECT_LT(CompareGbk(u"安", u"中"), 0);
    EXPECT_LT(CompareGbk(u"ST", u"安"), 0);
    EXPECT_GT(CompareGbk(u"中国", u"中"), 0);
}

TEST(Gbk, FieldsAreCutOnACharacterAndReadWithinBounds)
{
    GbkText<8> name;
    name = "浦发银行";
    EXPECT_EQ(name.Text(), "浦发银");
    name.SetUnterminated("浦发银行股份");
    EXPECT_EQ(name.Text(), "浦发银行");
}

TEST(Format, FollowsPrintfWithGbkWidths)
{
    const std::pair<QString, const char*> cases[] = {
        {Format("%-8s|%6s|", "浦发", QString("银行")), "浦发    |  银行|"},
        {Format("%.3s", "浦发"), "浦"},
        {Format("%08s", "123"), "00000123"},
        {Format("%7.2f%% %+d", 10.5F, 3), "  10.50% +3"},
        {Format("%.*f", 3, 1.0), "1.000"},
        {Format("%02ld:%c %I64d", 5, 'x', int64_t(1) << 40), "05:x 1099511627776"},
        {Format("%X %u", -1, -1), "FFFFFFFF 4294967295"},
        {Format("%d %.1f %s", 2.9, 2, 7), "2 2.0 7"},
        {Format("共%s只", "%s%n"), "共%s%n只"},
        {Format("涨幅%"), "涨幅%"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(Format, ParsesTheNumberAtTheStart)
{
    EXPECT_EQ(ParseInt(u" +12股"), 12);
    EXPECT_EQ(ParseInt(u"x"), 0);
    EXPECT_EQ(ParseInt(u"99999999999"), INT_MAX);
    EXPECT_EQ(ParseDouble(u"-1.5元"), -1.5);
    EXPECT_EQ(ParseDouble(u"nan"), 0);

    // Bytes, as a fixed-width field holds them, read alike.
    EXPECT_EQ(ParseInt(QByteArrayView("  +12 ")), 12);
    EXPECT_EQ(ParseInt(QByteArrayView("-99999999999")), INT_MIN);
    EXPECT_EQ(ParseDouble(QByteArrayView(" 3.25   ")), 3.25);
    EXPECT_EQ(ParseDouble(QByteArrayView("inf")), 0);
}

TEST(Bytes, RoundTripLittleEndian)
{
    const QByteArray bytes = ByteWriter().U16(0).I32(-2).Text("浦发", 3).Patch<uint16_t>(0, 0x1234).Take();
    EXPECT_EQ(bytes, QByteArray::fromHex("3412feffffffc6d600"));

    ByteReader reader(bytes);
    EXPECT_EQ(reader.At(2).I32(), -2);
    EXPECT_EQ(reader.Sub(6).U16(), 0x1234);
    EXPECT_EQ(reader.TerminatedText(), "浦");
    EXPECT_TRUE(reader.AtEnd() && !reader.Overran());
}

TEST(Bytes, ReaderNeverPassesTheEnd)
{
    const QByteArray bytes = "abc";
    ByteReader reader(bytes);
    EXPECT_TRUE(reader.At(4).Overran());
    EXPECT_TRUE(reader.At(-1).Overran());
    EXPECT_TRUE(ByteReader(bytes).Sub(4).Overran());
    EXPECT_EQ(reader.U32(), 0U);
    EXPECT_EQ(reader.U8(), 0);
    EXPECT_TRUE(reader.Overran());
}
