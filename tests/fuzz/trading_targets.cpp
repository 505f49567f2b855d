// The trading library's decoders: the centre's packets, records, dictionary and login answers, the update check's
// answer and the certificate files.
#include "libs/codecs/blowfish.h"
#include "libs/trade_records/dictionary.h"
#include "libs/trade_records/polymer.h"
#include "libs/trade_records/record.h"
#include "platform/bytes.h"
#include "tests/fuzz/fuzz_target.h"
#include "trading/login/comm/update_check.h"
#include "trading/login/security/certificate_file.h"
#include "trading/session/environment.h"
#include "trading/session/login/login_answers.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/wire/packet.h"

namespace {

void CutTradePackets(QByteArrayView input)
{
    AnswerFramer framer;
    InPieces(input, [&](QByteArrayView piece) {
        framer.Append(piece);
        while (const auto packet = framer.TakePacket()) {
            packet->IsEnciphered();
            packet->InflatedBody();
        }
    });
}

void ReadRecords(QByteArrayView input)
{
    if (const auto record = CWtCommon::Decode(input)) {
        record->LogText();
        for (const WtLine& line : record->Lines())
            for (const auto& item : line.Items())
                line.Double(item.id);
        CWtCommon::Decode(record->Encode());
    }
    if (const auto polymer = CPolymer::Create(input))
        polymer->Encode();
}

// Two bytes give the dictionary's length; the rest after it is a record of the struct that two more bytes name.
void ReadDictionary(QByteArrayView input)
{
    ByteReader reader(input);
    const QByteArrayView exported = reader.Bytes(std::min<qsizetype>(reader.U16(), reader.Remaining()));
    CWtDict dictionary;
    if (!dictionary.ImportCommon(exported))
        return;
    dictionary.Export();
    const StructId id = StructId(reader.U16());
    for (const FieldId field : dictionary.GetFieldIDs(id))
        dictionary.GetFieldInfo(field);
    if (const auto record = CWtCommon::CreateStruct(dictionary, id, reader.Rest()))
        record->ExtractCacheField(dictionary);
}

// The server information comes enciphered under the handshake key; the input is what that hides.
void ReadLoginAnswers(QByteArrayView input)
{
    g_tradeUserDir = FreshDirectory();
    const QByteArray plain = input.toByteArray();
    QByteArray enciphered = plain;
    const qsizetype wholeBlocks = enciphered.size() - enciphered.size() % CBlowfish::kBlockSize;
    CBlowfish(g_connectOptions.handshakeKey).EncryptBuffer(std::span(enciphered).first(wholeBlocks));
    trade_account account;
    ParseServerInfo(enciphered, account);
    ParseLoginInfo(plain, account);
}

void ReadUpdateCheck(QByteArrayView input)
{
    ReadUpdateAnswer(input);
}

void ReadCertificate(QByteArrayView input)
{
    const QString folder = FreshDirectory();
    g_connectCfgPath = folder + "connect.cfg";
    PlaceInput(folder + "customer.p12", input);
    ReadCertificateFile(folder + "customer.p12");
    CheckCertificateFile(folder + "customer.p12", SealPasswordCopy("123456"));
}

constexpr FuzzTarget kTargets[] = {
    {"trade_packet", CutTradePackets}, {"trade_records", ReadRecords},          {"trade_dictionary", ReadDictionary},
    {"trade_login", ReadLoginAnswers}, {"trade_update_check", ReadUpdateCheck}, {"trade_certificate", ReadCertificate},
};

} // namespace

std::span<const FuzzTarget> SideTargets()
{
    return kTargets;
}
