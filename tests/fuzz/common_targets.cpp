// Decoders that both programs share: INI, dBase, the proxy's replies, Base64 and inflating.
#include "libs/codecs/base64.h"
#include "libs/codecs/compression.h"
#include "libs/dbase/dbf_table.h"
#include "libs/proxy/route_dialect.h"
#include "libs/proxy/route_handshake.h"
#include "platform/bytes.h"
#include "platform/profile.h"
#include "tests/fuzz/fuzz_target.h"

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

void InflateStream(QByteArrayView input)
{
    constexpr qsizetype kLargestAnswer = 1 << 20;
    Inflate(input, kLargestAnswer);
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
