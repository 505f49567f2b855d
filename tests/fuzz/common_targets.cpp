// Decoders that both programs share: INI, dBase, the proxy's replies, Base64 and inflating.
#include "libs/codecs/base64.h"
#include "libs/codecs/compression.h"
#include "libs/dbase/dbf_table.h"
#include "libs/proxy/route_dialect.h"
#include "libs/proxy/route_handshake.h"
#include "platform/bytes.h"
#include "platform/profile.h"
#include "tests/fuzz/fuzz_target.h"

#include <cstdlib>

namespace {

void ReadIni(QByteArrayView input)
{
    for (const ProfileRules rules : {ProfileRules::Settings, ProfileRules::LaterHolds}) {
        const Profile profile = Profile::FromBytes(input, rules);
        for (const QString& section : profile.Sections())
            for (const QString& key : profile.Keys(section)) {
                profile.Int(section, key);
                profile.Struct(section, key, 16);
            }
        Profile::FromBytes(profile.ToBytes(), rules);
    }
}

void ReadDbase(QByteArrayView input)
{
    const auto table = DbfTable::FromBytes(input);
    if (!table)
        return;
    for (int row = 0; row < table->RowCount(); ++row) {
        table->IsDeleted(row);
        for (int column = -1; column <= int(table->Fields().size()); ++column) {
            table->Text(row, column);
            table->Int(row, column);
            table->Number(row, column);
        }
    }
    table->ToBytes();
}

// The first byte chooses the proxy and the relay; the rest comes as the proxy's and the relay's replies, in
// pieces as a line may cut them.
void ReadProxyReplies(QByteArrayView input)
{
    ByteReader reader(input);
    const uint8_t choice = reader.U8();
    proxy_settings settings;
    settings.hasProxy = (choice & 3) != 3;
    settings.kind = ProxyKind((choice & 3) % 3);
    settings.address = "10.0.0.9";
    settings.port = 1080;
    if (choice & 4) {
        settings.user = "me";
        settings.password = "pw";
    }
    settings.relaysOffered = settings.useRelay = choice & 8;
    settings.relays = {{"relay", "10.0.0.8", 443}};
    const RouteDialect* dialects[] = {&kQuoteRoute, &kQuoteProbeRoute, &kUserHostRoute, &kTradeRoute,
                                      &kTradeProbeRoute};
    CRouteHandshake handshake(settings, *dialects[(choice >> 4) % std::size(dialects)], {"hq.example", 7709});
    if (handshake.NameToResolve())
        handshake.SetResolvedAddress(0x0A000001);
    handshake.Begin();

    QByteArray received;
    while (!reader.AtEnd() && !handshake.IsOpen() && !handshake.IsRefused()) {
        received += reader.Bytes(std::min<qsizetype>(reader.U8() % 64 + 1, reader.Remaining())).toByteArray();
        const qsizetype used = handshake.Consume(received);
        received.remove(0, used);
        handshake.TakeOutput();
    }
    handshake.LineFailureText(1, received);
    handshake.SilenceText();
}

void DecodeBase64(QByteArrayView input)
{
    CBase64::DecodeBytes(input);
}

// A broken promise of the inflater ends the run, so that the fuzzer keeps the input.
void Require(bool holds)
{
    if (!holds)
        std::abort();
}

// The first byte chooses where the stream comes from, what spoils it and the limit. The stream is the rest as a server
// sent it, or the rest, repeated as the second byte says, compressed here: then every input is a stream that inflates
// until it is spoilt, a short one can hold many times the first room, and what comes out is known.
void InflateStream(QByteArrayView input)
{
    constexpr qsizetype kLargestAnswer = 1 << 20;
    ByteReader reader(input);
    const uint8_t choice = reader.U8();
    if (choice & 0x80) {
        Inflate(reader.Rest(), kLargestAnswer);
        return;
    }
    const int repeats = 1 + reader.U8();
    const QByteArray text = reader.Rest().toByteArray().repeated(repeats);
    QByteArray stream = Deflate(text);
    const qsizetype size = text.size();
    const qsizetype limits[] = {kLargestAnswer, size, size - 1, size + 1, 0, 2 * size};
    const qsizetype limit = limits[(choice >> 2) % std::size(limits)];
    enum Spoiling { kWhole, kCut, kFlipped, kFollowed };
    const auto spoiling = Spoiling(choice & 3);
    const qsizetype at = (choice >> 5) * stream.size() / 4;
    if (spoiling == kCut)
        stream.truncate(at);
    else if (spoiling == kFlipped)
        stream[at] = char(stream[at] ^ 0x55);
    else if (spoiling == kFollowed)
        stream += stream;

    const std::optional<QByteArray> inflated = Inflate(stream, limit);
    if (spoiling == kCut)
        Require(!inflated);
    else if (spoiling != kFlipped)
        Require(size <= limit ? inflated == text : !inflated);
}

constexpr FuzzTarget kTargets[] = {
    {"ini", ReadIni},         {"dbase", ReadDbase},       {"proxy_replies", ReadProxyReplies},
    {"base64", DecodeBase64}, {"inflate", InflateStream},
};

} // namespace

std::span<const FuzzTarget> CommonTargets()
{
    return kTargets;
}
