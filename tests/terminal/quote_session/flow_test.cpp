// Framing and flow control, without a socket.
#include "libs/codecs/compression.h"
#include "platform/bytes.h"
#include "support/environment.h"
#include "terminal/quote_session/transport/answer_framer.h"
#include "terminal/quote_session/transport/request_queue.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const QByteArray kMarker = QByteArray::fromHex("b1cb7400");

struct Lies {
    int wireLength = 0; // added to the true one
    std::optional<int> length;
    bool breakStream = false;
};

QByteArray Packet(uint16_t serial, const QByteArray& body, bool compressed = false, Lies lies = {})
{
    QByteArray wire = compressed ? Deflate(body) : body;
    if (lies.breakStream)
        wire.back() = char(~wire.back());
    wire.replace(kMarker, kMarker + kMarker);
    ByteWriter packet;
    packet.Bytes(kMarker).U8(compressed ? 0x10 : 0).U16(serial).U16(0).U8(1).U16(0);
    return packet.U16(wire.size() + lies.wireLength).U16(lies.length.value_or(body.size())).Bytes(wire).Take();
}

using Framed = std::vector<std::pair<int, QByteArray>>;

Framed FrameAll(const QByteArrayList& reads)
{
    CAnswerFramer framer;
    Framed framed;
    for (const QByteArray& read : reads) {
        framer.Append(read);
        while (const std::optional<QuoteAnswer> answer = framer.Next()) {
            EXPECT_EQ(int(answer->header.length), answer->body.size());
            framed.emplace_back(int(answer->header.serial), answer->body);
        }
    }
    return framed;
}

TEST(AnswerFramer, DeliversEachPacketOnceWhereverTheStreamIsCut)
{
    const Framed expected = {{1, "plain"},
                             {2, kMarker + "both ends" + kMarker + kMarker},
                             {3, QByteArray(500, 'z')},
                             {4, "ends like a marker" + kMarker.first(3)},
                             {5, "x"}};
    QByteArray stream = "noise" + kMarker + kMarker + "noise";
    for (const auto& [serial, body] : expected)
        stream += Packet(serial, body, serial == 3);

    for (qsizetype cut = 0; cut <= stream.size(); ++cut)
        ASSERT_EQ(FrameAll({stream.first(cut), stream.sliced(cut)}), expected) << "cut at " << cut;
    QByteArrayList bytes;
    for (const char byte : stream)
        bytes << QByteArray(1, byte);
    EXPECT_EQ(FrameAll(bytes), expected);
}

TEST(AnswerFramer, ADamagedPacketComesWithoutItsBodyAndSparesTheNext)
{
    const QByteArray body(40, 'b');
    std::vector<QByteArray> damaged = {
        Packet(1, body, false, {.wireLength = -5}),   Packet(1, body, false, {.wireLength = 30000}),
        Packet(1, body, true, {.breakStream = true}), Packet(1, body, true, {.length = 39}),
        Packet(1, QByteArray(32805, 'b'), true),      Packet(1, QByteArray(32789, 'b')),
    };
    for (int missing = 1; missing <= 9; ++missing)
        damaged.push_back(Packet(1, body).chopped(missing));
    for (const QByteArray& packet : damaged)
        EXPECT_EQ(FrameAll({packet + Packet(2, "good")}), (Framed{{1, ""}, {2, "good"}})) << &packet - damaged.data();

    EXPECT_EQ(FrameAll({Packet(1, body).first(11) + Packet(2, "good")}), (Framed{{2, "good"}}));
    EXPECT_EQ(FrameAll({Packet(1, "short", false, {.length = 900}), Packet(2, "short", true, {.length = 900})}),
              (Framed{{1, "short"}, {2, "short"}}));
    EXPECT_EQ(FrameAll({Packet(1, QByteArray(32788, 'b'))})[0].second.size(), 32788);
    EXPECT_EQ(FrameAll({Packet(1, QByteArray(32804, 'b'), true)})[0].second.size(), 32804);
}

class RequestQueue : public testing::Test {
protected:
    static constexpr uint16_t kQueued = 256;
    static constexpr uint16_t kGrid = 10;
    static constexpr uint16_t kImmediate = 40;

    bool Submit(uint16_t purpose, const QByteArray& name, RequestMode mode = RequestMode::Ordinary)
    {
        return m_queue.Submit({0, purpose, mode}, name);
    }
    void Answer(uint16_t purpose, RequestMode mode = RequestMode::Ordinary)
    {
        m_queue.OnAnswer({.purpose = purpose, .mode = mode});
    }
    QByteArrayList Sent() { return std::exchange(m_sent, {}); }
    // How many more immediate requests are taken.
    int Room()
    {
        int room = 0;
        while (Submit(kImmediate, "filler"))
            ++room;
        Sent();
        return room;
    }

    QByteArrayList m_sent;
    CRequestQueue m_queue{[this](const QByteArray& packet) { m_sent << packet; }};
};

TEST_F(RequestQueue, QueuedRequestsGoOneAtATimeAndAFullQueueRefuses)
{
    for (int i = 0; i <= 128; ++i)
        ASSERT_TRUE(Submit(kQueued, QByteArray::number(i), RequestMode::Gated));
    EXPECT_FALSE(Submit(kQueued, "too many"));
    EXPECT_THAT(Sent(), ElementsAre("0"));

    Answer(kImmediate);
    EXPECT_THAT(Sent(), IsEmpty());
    Answer(kQueued);
    EXPECT_THAT(Sent(), ElementsAre("1"));
    m_queue.DropWaiting();
    Answer(kQueued);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(RequestQueue, TheGateAndTheLimitHoldImmediateRequestsBack)
{
    Answer(kImmediate); // one that nobody asked for earns no room
    EXPECT_TRUE(Submit(kImmediate, "a", RequestMode::Gated));
    EXPECT_FALSE(Submit(kImmediate, "b", RequestMode::Gated));
    EXPECT_FALSE(Submit(kGrid, "c", RequestMode::Gated));
    EXPECT_EQ(Room(), 7);
    Answer(kImmediate);
    EXPECT_TRUE(Submit(kImmediate, "d", RequestMode::Gated));
}

TEST_F(RequestQueue, OnlyTheNewestGridRequestWaitsAndNoneIsCountedForEver)
{
    for (int page = 0; page < 20; ++page)
        ASSERT_TRUE(Submit(kGrid, QByteArray::number(page)));
    EXPECT_FALSE(Submit(kGrid, "refused", RequestMode::Gated));
    EXPECT_THAT(Sent(), ElementsAre("0"));

    Submit(kImmediate, "other");
    Answer(kImmediate);
    EXPECT_TRUE(Submit(kGrid, "refresh", RequestMode::Gated));
    Answer(kGrid, RequestMode::Gated);
    EXPECT_THAT(Sent(), ElementsAre("other", "refresh"));

    Answer(kGrid);
    EXPECT_THAT(Sent(), ElementsAre("19"));
    Answer(kGrid);
    EXPECT_EQ(Room(), 8);
}

TEST_F(RequestQueue, ATransfersStepsLeaveTheGateToTheRefreshes)
{
    constexpr uint16_t kChunk = 135, kChunkSerial = 7, kOtherSerial = 8;
    const auto chunk = [&](uint16_t serial) { return m_queue.Submit({serial, kChunk, {}, true}, "chunk"); };
    ASSERT_TRUE(chunk(kChunkSerial));
    EXPECT_TRUE(Submit(kGrid, "refresh", RequestMode::Gated)); // on the line ahead of the next chunk
    EXPECT_FALSE(Submit(kImmediate, "second refresh", RequestMode::Gated));
    m_queue.OnAnswer({.serial = kChunkSerial, .purpose = kChunk});
    EXPECT_FALSE(Submit(kImmediate, "second refresh", RequestMode::Gated)); // the first is still unanswered
    ASSERT_TRUE(chunk(kOtherSerial));
    Answer(kGrid, RequestMode::Gated);
    EXPECT_TRUE(Submit(kImmediate, "second refresh", RequestMode::Gated));
    Answer(kImmediate, RequestMode::Gated);
    EXPECT_THAT(Sent(), ElementsAre("chunk", "refresh", "chunk", "second refresh"));

    // What the user waits for still holds the refreshes back, whatever the transfer's answers.
    Submit(kImmediate, "chart");
    m_queue.OnAnswer({.serial = kOtherSerial, .purpose = kChunk});
    EXPECT_FALSE(Submit(kGrid, "refresh", RequestMode::Gated));
    Answer(kImmediate);
    EXPECT_TRUE(Submit(kGrid, "refresh", RequestMode::Gated));
}

TEST_F(RequestQueue, ANewLineWaitsForNoOldAnswer)
{
    for (const uint16_t purpose : {kQueued, kGrid, kGrid})
        Submit(purpose, "old");
    Sent();
    m_queue.ForgetUnanswered();
    Submit(kGrid, "page");
    Submit(kQueued, "bars");
    Answer(kGrid);
    EXPECT_THAT(Sent(), ElementsAre("page", "bars"));
    EXPECT_EQ(Room(), 8);
}

} // namespace
