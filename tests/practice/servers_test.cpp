#include "libs/codecs/blowfish.h"
#include "libs/codecs/compression.h"
#include "libs/crypto/hash.h"
#include "libs/crypto/rsa.h"
#include "libs/crypto/session_cipher.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "practice/quote/encoding.h"
#include "practice/servers.h"
#include "support/environment.h"

#include <QTcpServer>
#include <QTcpSocket>

using namespace practice;
using namespace std::chrono_literals;

namespace {

const QByteArray kMarker("\xB1\xCB\x74\x00", 4);

ByteWriter Body(int code)
{
    return ByteWriter().U16(code);
}

// The least client that can speak to the quote and user servers.
class Line {
public:
    explicit Line(const TcpServer& server) { m_socket.connectToHost(QHostAddress::LocalHost, server.Port()); }

    void Send(const QByteArray& body, uint8_t tag = 0x0C)
    {
        m_socket.write(
            ByteWriter().U8(tag).U16(0x1234).U16(146).U8(2).U16(body.size()).U16(body.size()).Bytes(body).Take());
    }
    // The whole packet; empty when the line closes first.
    QByteArray Packet()
    {
        const auto size = [this] { return 16 + ByteReader(m_input).At(12).U16(); };
        EXPECT_TRUE(Eventually([&] {
            m_input += m_socket.readAll();
            return m_input.size() >= size() || m_socket.state() == QAbstractSocket::UnconnectedState;
        }));
        if (m_input.size() < size())
            return {};
        QByteArray packet = m_input.first(size());
        m_input.remove(0, packet.size());
        return packet;
    }
    // The quote login, after which a quote server answers everything else.
    Line& LoggedIn()
    {
        EXPECT_EQ(Ask(Body(13).U8(1)).left(1), QByteArray(1, 0));
        return *this;
    }
    QByteArray Ask(const ByteWriter& body, uint8_t tag = 0x0C)
    {
        Send(body.Data(), tag);
        const QByteArray packet = Packet();
        const QByteArray answer = packet.mid(16).replace(kMarker + kMarker, kMarker);
        return ByteReader(packet).At(4).U8() & 0x10 ? Inflate(answer, 65535).value() : answer;
    }

private:
    QTcpSocket m_socket;
    QByteArray m_input;
};

class PracticeServers : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(servers.Start(LayOutInstallation())); }

    QByteArray Answer(const ByteWriter& body)
    {
        ByteReader request(body.Data());
        const int code = request.U16();
        return (code >= 9200 ? servers.Ext().Answer(code, request) : servers.Quotes().Answer(code, request))
            .value_or(QByteArray());
    }

    Servers servers{{.securities = 100}};
};

TEST_F(PracticeServers, RefuseARequestShorterThanItsBody)
{
    // The whole body with its code, as the protocol has it; a list request counts the part before its entries.
    const struct {
        int code;
        int size;
    } requests[] = {
        {10, 56},   {12, 38},   {13, 3},   {30, 32},   {704, 46},  {709, 42},  {1102, 8},  {1370, 10},
        {1371, 10}, {1372, 10}, {1373, 8}, {4051, 4},  {4055, 14}, {4059, 32}, {4101, 8},  {4102, 12},
        {4103, 20}, {1311, 10}, {1313, 4}, {1341, 20}, {1343, 12}, {1342, 12}, {720, 104}, {1721, 110},
    };
    for (const auto& [code, size] : requests) {
        for (int cut : {1, size - 2})
            EXPECT_EQ(Answer(Body(code).PadTo(size - cut)), "") << code << " short by " << cut;
    }
    // The login and the version check, whole, are answered: nothing else in them is read.
    for (const auto& [code, size] : {std::pair(13, 3), std::pair(4059, 32), std::pair(12, 38), std::pair(30, 32)})
        EXPECT_NE(Answer(Body(code).PadTo(size)), "") << code;
    Line line(servers.Quotes());
    EXPECT_EQ(line.Ask(Body(13)), "");
}

TEST_F(PracticeServers, NameThemselvesInConnectCfgAndKeepItsOtherKeys)
{
    const Profile config(TestDirectory() + "connect.cfg");
    EXPECT_EQ(config.Int("HQHOST", "HostNum"), 2);
    EXPECT_EQ(config.Int("HQHOST", "Port02"), servers.SecondQuotes().Port());
    EXPECT_EQ(config.Int("DSHOST", "Port01"), servers.Ext().Port());
    EXPECT_EQ(config.Int("USERHOST", "Port"), servers.Users().Port());
    EXPECT_TRUE(config.Text("HQHOST", "HostName01").contains("模拟"));
    EXPECT_EQ(config.Int("Other", "HasDS"), 1);
}

TEST_F(PracticeServers, AnswersEchoTheRequestAndDoubleTheMarker)
{
    Line line(servers.Quotes());
    line.LoggedIn();
    servers.Quotes().Rewrite(4, [](const QByteArray&) { return "a" + kMarker; });
    line.Send(Body(4).Take());
    EXPECT_EQ(line.Packet(), QByteArray::fromHex("b1cb7400 00 3412 9200 02 0000 0900 0500 61 b1cb7400 b1cb7400"));
    EXPECT_EQ(line.Ask(Body(21)).size(), 427);
    EXPECT_THAT(servers.Quotes().ReceivedCodes(), testing::ElementsAre(13, 4, 21));
}

// Each closes the line, so that a client's fault shows as a real server would show it.
TEST_F(PracticeServers, RefuseWhatARealServerRefuses)
{
    const QByteArray share = ByteWriter().U16(kShanghai).Text("600519", 6).Take();
    const QByteArray entry = ByteWriter().U8(kShanghai).Text("600519", 6).Take();
    struct Case {
        const char* what;
        bool logsIn;
        ByteWriter body;
        uint8_t tag = QuoteServer::kTag;
    };
    const Case cases[] = {
        {"a quote before the login", false, Body(1311).Bytes(share)},
        {"the other channel's tag", true, Body(1311).Bytes(share), ExtServer::kTag},
        {"an unknown body code", true, Body(31000).PadTo(10)},
        {"an unknown security", true, Body(1311).U16(kShanghai).Text("609999", 6)},
        {"a list that claims more than it carries", true, Body(1313).U16(200).Bytes(entry.repeated(2))},
        {"a request cut short", true, Body(1311).U16(kShanghai).Text("600", 3)},
    };
    for (const Case& refused : cases) {
        Line line(servers.Quotes());
        if (refused.logsIn)
            line.LoggedIn();
        EXPECT_EQ(line.Ask(refused.body, refused.tag), "") << refused.what;
    }
    Line line(servers.Quotes());
    EXPECT_EQ(line.Ask(Body(21)).size(), 427);
    EXPECT_FALSE(line.LoggedIn().Ask(Body(1311).Bytes(share)).isEmpty());
    EXPECT_FALSE(line.Ask(Body(1313).U16(2).Bytes(entry.repeated(2))).isEmpty());

    // The trading library's version check, on a line of its own with a header of zeros.
    EXPECT_FALSE(Line(servers.Quotes()).Ask(Body(4059).PadTo(32), 0).isEmpty());
    EXPECT_EQ(Line(servers.Quotes()).Ask(Body(4062), 0), "");

    Line ext(servers.Ext());
    EXPECT_EQ(ext.Ask(Body(9200), ExtServer::kTag), "");
}

TEST_F(PracticeServers, FaultsStrikeOnlyTheChosenAnswers)
{
    QuoteServer& server = servers.Quotes();
    Line line(server);
    const QByteArray sound = line.LoggedIn().Ask(Body(4));

    server.Inject(Fault::Garble, 4, 1, 1);
    EXPECT_EQ(line.Ask(Body(4)), sound);
    EXPECT_NE(line.Ask(Body(4)), sound);

    for (const Fault fault : {Fault::Split, Fault::Hold}) {
        server.ForgetReceived();
        server.Inject(fault, 4);
        line.Send(Body(4).Take());
        line.Send(Body(21).Take());
        ASSERT_TRUE(Eventually([&] { return server.Received().size() == 2; }));
        server.ReleaseHeld();
        EXPECT_EQ(line.Packet().mid(16), sound);
        EXPECT_EQ(line.Packet().mid(14, 2), ByteWriter().U16(427).Take());
    }

    server.Inject(Fault::Silence, 21);
    line.Send(Body(21).Take());
    EXPECT_EQ(line.Ask(Body(4)), sound);

    server.Inject(Fault::DropHalfway);
    EXPECT_EQ(line.Ask(Body(21)), "");
    server.Stop();
    EXPECT_EQ(Line(server).Ask(Body(21)), "");
    // Stopped, it keeps its port, even where a line that it closed lingers there: a connection is refused, and no other
    // server can take the port and answer in its place.
    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, server.Port());
    EXPECT_FALSE(refused.waitForConnected(5000));
    EXPECT_EQ(refused.error(), QAbstractSocket::ConnectionRefusedError);
    QTcpServer other;
    EXPECT_FALSE(other.listen(QHostAddress::LocalHost, server.Port()));
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(Line(server).LoggedIn().Ask(Body(4)), sound);
}

TEST(PracticeEncoding, NumbersTakeSixBitsAndASignThenSevenBitsAByte)
{
    ByteWriter out;
    PutNumbers(out, {0, 63, 64, 197, -197, 8192});
    EXPECT_EQ(out.Data(), QByteArray::fromHex("00 3f 8001 8503 c503 808001"));
}

// Real securities with the most extreme numbers around them, at the times when there is least and most to tell.
TEST_F(PracticeServers, EveryRequestGetsAnAnswerThatFitsWhateverItAsks)
{
    constexpr int kCodes[] = {2,    4,    5,    10,   12,   13,   15,   16,   21,   30,   702,  704,  706,  707,
                              709,  710,  711,  714,  715,  719,  720,  1102, 1104, 1205, 1306, 1307, 1308, 1309,
                              1311, 1313, 1314, 1315, 1316, 1318, 1322, 1324, 1325, 1326, 1327, 1328, 1329, 1341,
                              1342, 1343, 1360, 1361, 1362, 1370, 1371, 1372, 1373, 1721, 4013, 4020, 4021, 4023,
                              4024, 4029, 4036, 4037, 4038, 4040, 4051, 4055, 4059, 4062, 4101, 4102, 4103, 9200,
                              9202, 9204, 9205, 9210, 9211, 9212, 9213, 9215, 9216, 9217, 9218, 9300};
    const QByteArray share = ByteWriter().U16(kShanghai).Text("600519", 6).Take();
    const QByteArray subjects[] = {
        {},
        share,
        ByteWriter().U16(kShanghai).Text("999999", 6).Take(),
        ByteWriter().U16(kShanghai).Text("600002", 6).Take(),
        ByteWriter().I32(20240611).Bytes(share).Take(),
        ByteWriter().I32(20240611).U8(kShanghai).Text("600519", 6).Take(),
        ByteWriter().U16(280).Bytes(QByteArray("\001600519").repeated(280)).Take(),
        ByteWriter().U8(kForeignExchange).Text("EURUSD", 9).Take(),
        ByteWriter().U8(kHongKong).Text("0005", 9).Take(),
    };
    const QByteArray tails[] = {{},
                                QByteArray(12, '\xFF'),
                                QByteArray::fromHex("00000080 00000080 00000080"),
                                QByteArray::fromHex("0000ffff 0000ffff"),
                                QByteArray::fromHex("04000000 ffff0000 ffff"),
                                QByteArray(110, 0)}; // the rest of the longest bodies
    QMultiMap<int, bool> answered;
    for (const QTime time : {QTime(5, 0), QTime(23, 0)}) {
        servers.Prices().SetTime(time);
        for (const int code : kCodes) {
            for (const QByteArray& subject : subjects) {
                for (const QByteArray& tail : tails) {
                    const qsizetype size = Answer(Body(code).Bytes(subject).Bytes(tail)).size();
                    ASSERT_LE(size, PacketServer::kLargestBody) << code;
                    answered.insert(code, size > 0);
                }
            }
        }
    }
    // Those that it refuses are the wrong requests, never all that a known code may ask.
    for (const int code : kCodes)
        EXPECT_TRUE(answered.values(code).contains(true)) << code;
}

TEST_F(PracticeServers, FourYearsOfDayBarsComeInOneDownload)
{
    for (const int from : {20190102, 20190617, 20191008, 20200302}) {
        const QByteArray answer =
            Answer(Body(4040).U16(kShanghai).Text("600000", 6).I32(from).I32(from + 40000).U16(4));
        EXPECT_EQ(ByteReader(answer).At(6).I32(), from);
    }
}

TEST_F(PracticeServers, FilesComeInPartsThatMatchTheirDigest)
{
    Line line(servers.Quotes());
    line.LoggedIn();
    servers.Quotes().Files().Set("Even.dat", QByteArray(4096, 'x'));
    for (const char* name : {"block.dat", "zhb.zip", "vora.zip", "ggdata.zip", "even.DAT"}) {
        QByteArray file, part;
        do {
            part = line.Ask(Body(704).U32(file.size()).Text(name, 40)).mid(2);
            file += part;
        } while (part.size() == 2048);
        const QByteArray info = line.Ask(Body(709).Text(name, 40));
        EXPECT_EQ(ByteReader(info).I32(), file.size()) << name;
        EXPECT_EQ(ByteReader(info).At(5).Text(32).toUpper(), MD5_Buffer(file)) << name;
    }
}

TEST_F(PracticeServers, RaisedWarningFollowsTheLastOneSeen)
{
    const auto newest = [&] { return ByteReader(Answer(Body(4))).At(2).I32(); };
    const int seen = newest();
    servers.Quotes().Warnings().Raise(servers.Prices().Get(kShanghai, "600839"), WarningCondition::NewHigh);
    const QByteArray answer = Answer(Body(4102).U16(50).I32(seen).I32(0));
    ASSERT_EQ(answer.size(), 2 + 27);
    EXPECT_EQ(ByteReader(answer).At(2).I32(), newest());
    EXPECT_EQ(ByteReader(answer).At(10).U32(), Clock::Now().toSecsSinceEpoch());
    EXPECT_EQ(ByteReader(answer).At(15).Text(6), "600839");
}

TEST_F(PracticeServers, AdditionalMarketLoginNeedsTheRightKey)
{
    for (const auto& [key, accepted] : {std::pair("GUARDIAN73649_WXRTZQ", 1), {"another key", 0}}) {
        QByteArray login = ByteWriter().Text("GUEST", 71).F32(1.3F).PadTo(80).Take();
        CBlowfish(key).EncryptBuffer(login);
        EXPECT_EQ(Answer(Body(9300).Bytes(login)).at(0), accepted);
        EXPECT_EQ(servers.Ext().LastLogin().user == "GUEST", accepted);
    }
}

TEST_F(PracticeServers, UserProvesAnAccountRegistersLogsInAndChangesThePassword)
{
    Line line(servers.Users());
    const rsa_key_pair keys = TRsa(256).R_GeneratePEMKeys().value();
    const auto prove = [&](int code, const QString& password) {
        EXPECT_EQ(line.Ask(Body(8).Write(keys.publicKey), 0).size(), 260);
        TSession cipher;
        cipher.SelectAlgo(0, TRsa::RSAPrivateBuf(line.Ask(Body(9), 0), keys.privateKey).value());
        QByteArray body = Body(code).PadTo(14).I32(8).Text("10000001", 20).Text(password, 30).Take();
        EXPECT_TRUE(cipher.EncryptBuf(body));
        QByteArray answer = line.Ask(ByteWriter().Bytes(body), 0x20);
        EXPECT_TRUE(cipher.DecryptBuf(answer));
        return answer;
    };
    const auto result = [&](const ByteWriter& body) { return int(line.Ask(body, 0).at(0)); };
    const auto signUp = [&](const QString& name, const QString& key, bool replace) {
        return result(Body(9020).U16(1).Text(name, 50).Text("secret", 32).Text(key, 20).U8(replace).PadTo(116));
    };
    const auto logIn = [&](const QString& name, const QString& password) {
        return result(Body(9000).Text(name, 50).Text(password, 30));
    };
    const QString tradePassword = servers.Centre().FirstCustomer().tradePassword;

    EXPECT_EQ(prove(9009, "wrong").at(0), 0);
    EXPECT_EQ(signUp("张三", "10000001", false), 0);
    EXPECT_EQ(prove(9030, tradePassword).at(0), 2);
    const QString key = FromGbk(prove(9009, tradePassword).mid(1));
    EXPECT_EQ(signUp("张三", key, false), 1);
    EXPECT_EQ(signUp("李四", key, false), -4);
    EXPECT_EQ(signUp("李四", key, true), 1);
    EXPECT_EQ(logIn("张三", "secret"), 0);
    EXPECT_EQ(FromGbk(prove(9030, tradePassword).mid(2)), "李四");
    EXPECT_EQ(FromGbk(line.Ask(Body(9011).Text("李四", 93), 0).mid(12)), "secret");

    EXPECT_EQ(result(Body(9021).Text("李四", 50).I32(0).I32(1).Text("secret", 20).Text("other", 100)), 1);
    EXPECT_EQ(logIn("李四", "secret"), 0);
    EXPECT_EQ(logIn("李四", "other"), 1);
}

} // namespace

// The clients' looks at a security raise its attention, now and for good.
TEST_F(PracticeServers, PopularityFollowsWhatTheClientsLookAt)
{
    constexpr qsizetype kWatchedNow = 41, kWatchedLong = 1801, kEntry = 11;
    const auto rankOf = [this](qsizetype list, const QByteArray& code) {
        const QByteArray answer = Answer(Body(4051).U16(0));
        for (int row = 0; row < 80; ++row) {
            if (answer.mid(list + row * kEntry + 1, 6) == code)
                return row;
        }
        return 80;
    };
    const QByteArray answer = Answer(Body(4051).U16(0));
    const QByteArray last = answer.mid(kWatchedNow + 79 * kEntry, kEntry);
    const QByteArray code = last.mid(1, 6);
    ASSERT_EQ(rankOf(kWatchedNow, code), 79);
    const int lasting = rankOf(kWatchedLong, code);
    for (int look = 0; look < 30; ++look)
        Answer(Body(1311).U16(uint8_t(last[0])).Bytes(code));
    EXPECT_LT(rankOf(kWatchedNow, code), 10);
    EXPECT_LT(rankOf(kWatchedLong, code), std::min(lasting, 10));
}
