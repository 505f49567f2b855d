// The trading library's decoders: the centre's packets, records, dictionary and login answers, the update check's
// answer, the certificate files, the pre-set order and portfolio files, and the fund and ETF pages' answers.
#include "libs/codecs/blowfish.h"
#include "libs/trade_records/dictionary.h"
#include "libs/trade_records/polymer.h"
#include "libs/trade_records/record.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "practice/centre/business/dictionaries.h"
#include "tests/fuzz/fuzz_target.h"
#include "trading/login/comm/update_check.h"
#include "trading/login/security/certificate_file.h"
#include "trading/services/fund_orders.h"
#include "trading/session/environment.h"
#include "trading/session/login/login_answers.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/wire/packet.h"
#include "trading/special/parked_order_file.h"
#include "trading/special/portfolio_file.h"

#include <cstdlib>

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

constexpr char kAccount[] = "310000012345";

// A certificate file as the library writes it, made from what its two copies hold once deciphered, so that the readers
// compare what the input says rather than noise. The first byte chooses the installation's key, whether the second
// copy is the first's, the password it is under, and what happens to the file's length.
void ReadCertificate(QByteArrayView input)
{
    ByteReader reader(input);
    const uint8_t choice = reader.U8();
    g_tradeUserDir = FreshDirectory();
    g_connectCfgPath = g_tradeUserDir + "connect.cfg";
    if (choice & 1)
        PlaceInput(g_connectCfgPath, "[Keys]\r\nTradeCertificate=6A1F0C93\r\n");
    const certificate_record open = reader.Read<certificate_record>();
    const certificate_record locked = choice & 2 ? open : reader.Read<certificate_record>();
    const sealed_password password = SealPasswordCopy("123456");
    const sealed_password other = SealPasswordCopy("654321");

    const QString path = CertificateDir() + "customer.p12";
    PlaceInput(path, {});
    WriteCertificateFile(path, open, password);
    const QByteArray openCopy = ReadFile(path).value_or(QByteArray());
    WriteCertificateFile(path, locked, choice & 4 ? other : password);
    const QByteArray lockedCopy = ReadFile(path).value_or(QByteArray());
    QByteArray file = openCopy.first(openCopy.size() / 2) + lockedCopy.sliced(lockedCopy.size() / 2);
    if (choice & 8)
        file.chop(1 + (choice >> 4));
    else if (choice & 0x10)
        file.append(char(choice));
    PlaceInput(path, file);

    trade_account account;
    account.brokerId = open.brokerId.Text();
    account.branch_no = uint16_t(open.branchId.Text().toUInt());
    account.account = kAccount;
    account.customerName = open.customerName.Text();
    ReadCertificateFile(path);
    ListCertificates(CertificateDir());
    FindLoginCertificate(account, password);
    if (ChangeCertificatePassword(path, password, other).isEmpty() && !CheckCertificateFile(path, other))
        std::abort();
    DeleteSessionCertificate(account);
}

// The records as the user's own file holds them, enciphered under the account's key; bytes after the last whole
// cipher block stay as they are. The first byte chooses the stock or the futures file.
void ReadParkedOrders(QByteArrayView input)
{
    ByteReader reader(input);
    const bool futures = reader.U8() & 1;
    g_tradeUserDir = FreshDirectory();
    QByteArray file = reader.Rest().toByteArray();
    const qsizetype wholeBlocks = file.size() - file.size() % CBlowfish::kBlockSize;
    CBlowfish(ParkedOrderKey(kAccount)).EncryptBuffer(std::span(file).first(wholeBlocks));
    PlaceInput(ParkedOrderPath(futures ? ParkedKind::Futures : ParkedKind::Stock, kAccount), file);
    if (futures) {
        for (const futures_parked_order& order : LoadFuturesParkedOrders(kAccount)) {
            order.contract.Text();
            order.tradingCode.Text();
            order.exchange.Text();
        }
        AppendFuturesParkedOrder(kAccount, {.date = 20240611, .lots = 1});
        const std::vector<futures_parked_order> read = LoadFuturesParkedOrders(kAccount);
        if (!read.empty())
            ClaimParkedOrder(kAccount, read, 0);
        DeleteParkedOrders(kAccount, read, {0, 2});
        DeleteAcceptedParkedOrders(kAccount, read, {0, 1});
    } else {
        for (const parked_order& order : LoadParkedOrders(kAccount)) {
            order.code.Text();
            order.holderCode.Text();
            order.Unit();
        }
        AppendParkedOrder(kAccount, {});
        const std::vector<parked_order> read = LoadParkedOrders(kAccount);
        if (read.size() > 1)
            RewriteParkedOrder(kAccount, 1, read[1], {});
        DeleteParkedOrders(kAccount, LoadParkedOrders(kAccount), {0, 2});
    }
}

void ReadPortfolioFile(QByteArrayView input)
{
    g_tradeUserDir = FreshDirectory();
    PlaceInput(PortfolioFilePath(kAccount), input);
    CPortfolioFile file(PortfolioFilePath(kAccount));
    for (const portfolio_record& portfolio : file.Portfolios()) {
        file.Find(portfolio.code);
        file.Members(portfolio.section);
    }
    file.AddMember(1, {.code = "600000", .holderCode = "A100000001", .holderType = AccountType::ShanghaiA});
    file.DeleteMember(1, 1);
    file.DeletePortfolio(2);
    file.AddPortfolio({.code = "P9"}, {.code = "000001"});
    file.Portfolios();
}

// The answers through the dictionary that a centre hands out at login. The first byte chooses the fund page, or an
// answer of the ETF page, and the filter of the list; the rest is the answer's record.
void ReadFundAnswers(QByteArrayView input)
{
    ByteReader reader(input);
    const uint8_t choice = reader.U8();
    const QByteArrayView data = reader.Rest();
    const CWtDict& dictionary = practice::centre::TradeDictionary();
    const StructId etfAnswers[] = {StructId::EtfSubscriptionInfo, StructId::HoldingOfCode, StructId::EtfComponents,
                                   StructId::EtfBasketCodes};
    const size_t modes = kFundModes.size();
    if (choice % (modes + std::size(etfAnswers)) >= modes) {
        const StructId id = etfAnswers[choice % (modes + std::size(etfAnswers)) - modes];
        if (const auto record = CWtCommon::CreateStruct(dictionary, AnswerOf(id), data); record && record->Succeeded())
            for (const WtLine& line : record->Lines())
                for (const FieldId field : dictionary.GetFieldIDs(AnswerOf(id))) {
                    line.GetItemValueFromID(field).toDouble();
                    line.Int(field);
                }
        return;
    }
    const fund_mode& mode = kFundModes[choice % modes];
    const fund_list_filter filter{
        .edition1 = (choice & 0x80) != 0, .wealthCompanies = "81,82", .excludedCompanies = "83"};
    if (const auto info = CWtCommon::CreateStruct(dictionary, AnswerOf(StructId::FundInfo), data)) {
        const WtLine& line = info->FirstLine();
        line.GetItemValueFromID(FieldId::FundName);
        line.Int(FieldId::AgreementSigned);
    }
    auto page = CWtCommon::CreateStruct(dictionary, AnswerOf(mode.list), data);
    if (!page)
        return;
    CStoredAnswers list(mode.list);
    list.Append(std::move(*page));
    list.HasMoreToFetch();
    for (const CStoredAnswers::Row& row : list.Rows()) {
        ShowsFundLine(mode, row.line, filter);
        HeldFundShares(mode, list, FundCodeOfLine(mode, row.line));
        list.OpenStoredAnswer(row.index);
    }
}

constexpr FuzzTarget kTargets[] = {
    {"trade_packet", CutTradePackets},         {"trade_records", ReadRecords},
    {"trade_dictionary", ReadDictionary},      {"trade_login", ReadLoginAnswers},
    {"trade_update_check", ReadUpdateCheck},   {"trade_certificate", ReadCertificate},
    {"trade_parked_orders", ReadParkedOrders}, {"trade_portfolio_file", ReadPortfolioFile},
    {"trade_fund_answers", ReadFundAnswers},
};

} // namespace

std::span<const FuzzTarget> SideTargets()
{
    return kTargets;
}
