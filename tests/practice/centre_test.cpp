#include "libs/codecs/blowfish.h"
#include "libs/codecs/compression.h"
#include "libs/crypto/rsa.h"
#include "libs/trade_records/polymer.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "practice/centre/trading_centre.h"
#include "support/environment.h"

using namespace practice;
using namespace practice::centre;
using testing::ElementsAre;
using testing::HasSubstr;
using F = FieldId;
using Fields = std::vector<std::pair<FieldId, QString>>;

namespace {

// The least client that can speak to the centre.
class Peer {
public:
    explicit Peer(TradingCentre& centre) : m_options(centre.Options()), m_cipher(m_options)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, centre.Port());
    }

    // Nothing when the centre closes the line.
    std::optional<QByteArray> Ask(int code, const QByteArray& body, const QByteArray& prefix = {})
    {
        const bool keyed = code >= kLogin && code != kBranchProbe;
        const QByteArray sent = keyed ? m_cipher.Seal(body) : body;
        ByteWriter packet;
        packet.U8(keyed ? 0x2E : 0x0E).U16(1).U16(2).U8(prefix.size()).U16(sent.size()).U16(body.size()).U16(code);
        m_socket.write(packet.Bytes(prefix).Bytes(sent).Data());

        QByteArray in;
        const auto whole = [&] { return in.size() >= 16 && in.size() == 16 + ByteReader(in).At(12).U16(); };
        EXPECT_TRUE(Eventually([&] {
            in += m_socket.readAll();
            return whole() || m_socket.state() == QAbstractSocket::UnconnectedState;
        }));
        if (!whole())
            return std::nullopt;
        const auto opened = in[4] & 0x20 ? m_cipher.Open(in.sliced(16)) : in.sliced(16);
        return opened && in[4] & 0x10 ? Inflate(*opened, ByteReader(in).At(14).U16()) : opened;
    }

    // Returns the container of the session-key answer.
    CPolymer ExchangeKeys(const QByteArray& dictionaryDigest = {})
    {
        const CBlowfish blowfish(m_options.handshakeKey);
        QByteArray info = Ask(kServerInfo, QByteArray(72, 0)).value();
        blowfish.DecryptBuffer(info);
        sessionId = ByteReader(info).U32();

        const rsa_key_pair keys = TRsa(RsaBitsOfIndex(info[25])).R_GeneratePEMKeys().value();
        QByteArray request =
            ByteWriter().PadTo(22).Write(keys.publicKey).PadTo(554).Bytes(dictionaryDigest).PadTo(586).Take();
        blowfish.EncryptBuffer({request.data() + 22, 256});
        QByteArray answer = Ask(kSessionKey, request, QByteArray(2, 0)).value();
        blowfish.DecryptBuffer(answer);
        ByteReader key(answer), container = key.At(518);
        m_cipher.SetKey(TRsa::RSAPrivateBuf(key.Bytes(key.U16()), keys.privateKey).value());
        return CPolymer::Create(container.Bytes(container.U32())).value();
    }

    CWtCommon LogIn(const QString& account = "10000001", Fields fields = {})
    {
        ExchangeKeys();
        m_common = WtLine().SetItemValue(F::TradePassword, "135790").SetItemValue(F::Account, account);
        WtLine login = WtLine(m_common).SetItemValue(F::AccountType, 8).SetItemValue(F::HolderCode, account);
        m_common.SetItemValue(F::SecurityAccount, account);
        return CWtCommon::Decode(Ask(kLogin, Body(login, fields), QByteArray(32, 0)).value()).value();
    }

    CWtCommon Send(StructId id, Fields fields = {})
    {
        const bool security = SecurityDictionary().HasStruct(id);
        const QByteArray prefix = ByteWriter().U8(0).U8(security).Write(id).U32(sessionId).PadTo(27).Take();
        const QByteArray body = Ask(kBusiness, Body(m_common, fields), prefix).value();
        ByteReader answer = ByteReader(body).At(4);
        return CWtCommon::Decode(answer.Bytes(answer.I32())).value();
    }

    CWtCommon Order(int operation, const QString& code, const QString& price, int quantity, const QString& kind = "0")
    {
        return Send(StructId::Order, {{F::Operation, QString::number(operation)},
                                      {F::AccountType, "1"},
                                      {F::HolderCode, "A100000001"},
                                      {F::Code, code},
                                      {F::Price, price},
                                      {F::Quantity, QString::number(quantity)},
                                      {F::OrderKind, kind}});
    }

    uint32_t sessionId = 0;

private:
    static QByteArray Body(WtLine line, Fields fields)
    {
        for (const auto& [id, value] : fields)
            line.SetItemValue(id, value);
        const QByteArray record = Reply(line).Encode();
        return ByteWriter().I32(record.size()).Bytes(record).Take();
    }

    CentreOptions m_options;
    LineCipher m_cipher;
    QTcpSocket m_socket;
    WtLine m_common;
};

class Centre : public testing::Test {
protected:
    Centre() { EXPECT_TRUE(centre.Start()); }

    void SetPrice(const QString& code, double price) { market.SetPrice(market.Get(kShanghai, code), price); }
    Money PreviousClose(const QString& code) { return Exchanges(market).Find(Board::ShanghaiA, code)->previousClose; }
    Position* Held(const QString& code) { return customer.FindPosition(customer.holders[0], code); }

    Market market{{.securities = MarketOptions::kFewestSecurities}};
    TradingCentre centre{market};
    Customer& customer = centre.FirstCustomer();
};

} // namespace

TEST_F(Centre, LetsOnlyTheRightPasswordInAndChecksItEveryTime)
{
    centre.Options().innerDigest = centre.Options().outerDigest = true;
    Peer peer(centre);
    EXPECT_EQ(peer.LogIn("99").GetErrmsg(), "帐号不存在");
    EXPECT_EQ(peer.LogIn("10000001", {{F::TradePassword, "1"}}).GetErrmsg(), "交易密码错误");
    EXPECT_EQ(peer.Send(StructId::Funds).GetErrmsg(), "尚未登录");

    EXPECT_EQ(peer.LogIn("10000002").GetLineCount(), 3);
    EXPECT_EQ(peer.Send(StructId::Funds).GetLineCount(), 3);
    EXPECT_FALSE(peer.Send(StructId::Funds, {{F::TradePassword, "1"}}).Succeeded());
    EXPECT_FALSE(peer.Send(StructId::Funds, {{F::Account, "10000001"}}).Succeeded());
    EXPECT_FALSE(peer.Send(StructId::Funds, {{F::FundAccount, "10000001"}}).Succeeded());
    for (const ReceivedRequest& request : centre.Received())
        EXPECT_FALSE(request.header.contains("135790"));
}

TEST_F(Centre, SendsADictionaryOnlyToAClientThatLacksIt)
{
    Peer peer(centre);
    const QByteArray dictionary = peer.ExchangeKeys().GetData(15);
    EXPECT_TRUE(CWtDict().ImportCommon(dictionary));
    EXPECT_FALSE(peer.ExchangeKeys(MD5BIN_Buffer(dictionary)).Has(15));
}

TEST_F(Centre, ClosesTheLineOnPacketsOutOfPlace)
{
    EXPECT_EQ(Peer(centre).Ask(kProbe, QByteArray(2, 0))->size(), 12);
    for (int code : {int(kSessionKey), int(kLogin), int(kLoginInfo), int(kBusiness), 1234})
        EXPECT_FALSE(Peer(centre).Ask(code, QByteArray(600, 'x'))) << code;
}

TEST_F(Centre, AnOrderFreezesFillsAtTheQuoteAndSettlesOvernight)
{
    Peer peer(centre);
    peer.LogIn();
    const Money close = PreviousClose("600000"), limit = close - 100, start = customer.MainCash().balance;
    SetPrice("600000", double(close) / kYuan);

    ASSERT_TRUE(peer.Order(0, "600000", MoneyText(limit), 100).Succeeded());
    const QString second =
        peer.Order(0, "600000", MoneyText(limit), 100).FirstLine().GetItemValueFromID(F::ContractNumber);
    EXPECT_EQ(customer.MainCash().frozen, 2 * (limit * 100 + 5 * kYuan));
    EXPECT_TRUE(peer.Send(StructId::CancelOrder, {{F::ContractNumber, second}}).Succeeded());
    EXPECT_FALSE(peer.Send(StructId::CancelOrder, {{F::ContractNumber, second}}).Succeeded());
    EXPECT_EQ(peer.Send(StructId::CancellableOrders).GetLineCount(), 1);

    SetPrice("600000", double(limit - 200) / kYuan);
    const QString ask = peer.Send(StructId::Quote, {{F::Code, "600000"}}).FirstLine().GetItemValueFromID(F::AskPrice);
    const CWtCommon trades = peer.Send(StructId::TodayTrades);
    ASSERT_EQ(trades.GetLineCount(), 1);
    EXPECT_EQ(trades.FirstLine().Double(F::TradedPrice), ask.toDouble());
    EXPECT_EQ(customer.MainCash().Available(), start - ParseMoney(ask) * 100 - 5 * kYuan);

    EXPECT_THAT(peer.Order(68, "600000", "0", 100, "4").GetErrmsg().toStdString(), HasSubstr("可用股份不足"));
    Clock::Advance(std::chrono::hours(24));
    EXPECT_TRUE(peer.Order(68, "600000", "0", 100, "4").Succeeded());
    EXPECT_FALSE(Held("600000"));
    EXPECT_EQ(customer.MainCash().frozen, 0);
}

TEST_F(Centre, RefusesWhatACentreWouldAndLeavesTheBooksAlone)
{
    Peer peer(centre);
    peer.LogIn();
    const Money close = PreviousClose("600036");
    const QString price = MoneyText(close);
    const struct {
        int operation;
        QString code, price;
        int quantity;
        const char* reason;
    } cases[] = {
        {0, "600036", price, 900'000, "可用资金不足"},
        {1, "600036", price, 5100, "可用股份不足"},
        {0, "600036", MoneyText(close * 2), 100, "涨跌停"},
        {0, "600036", MoneyText(close + 1, 3), 100, "最小价位"},
        {0, "600036", "1e30", 100, "价格无效"},
        {0, "600036", price, 150, "整数倍"},
        {1, "600036", price, 50, "整数倍"},
        {0, "600036", price, -100, "数量"},
        {0, "000858", price, 100, "市场不符"},
        {0, "654321", price, 100, "证券代码"},
        {0, "600003", price, 100, "停牌"},
        {86, "600036", price, 100, "权证"},
        {67, "600036", "0", 100, "报价方式"},
    };
    const size_t orders = customer.orders.size();
    for (const auto& order : cases) {
        EXPECT_THAT(peer.Order(order.operation, order.code, order.price, order.quantity).GetErrmsg().toStdString(),
                    HasSubstr(order.reason));
    }
    EXPECT_EQ(customer.orders.size(), orders);
    EXPECT_EQ(customer.MainCash().frozen + Held("600036")->frozen, 0);
}

TEST_F(Centre, TheMaximumCanBeBoughtAndNoLotMore)
{
    Peer peer(centre);
    peer.LogIn();
    const QString price = MoneyText(PreviousClose("600036"));
    const int most = peer.Send(StructId::MaxQuantity, {{F::Code, "600036"}, {F::LastPrice, price}})
                         .FirstLine()
                         .Int(F::AvailableQuantity);
    EXPECT_FALSE(peer.Order(0, "600036", price, most + 100).Succeeded());
    EXPECT_TRUE(peer.Order(0, "600036", price, most).Succeeded());
}

TEST_F(Centre, ExercisesWarrantsAndLendsOvernight)
{
    Peer peer(centre);
    peer.LogIn();
    const Money start = customer.MainCash().balance;
    ASSERT_TRUE(peer.Order(86, "580000", "0", 1000).Succeeded());
    EXPECT_EQ(Held("580000")->quantity, 9000);
    EXPECT_EQ(Held("600019")->quantity, 41'000);

    ASSERT_TRUE(peer.Order(1, "201001", "0.005", 100).Succeeded());
    EXPECT_EQ(customer.MainCash().balance, start - (4505 + 10'005) * kYuan);
    Clock::Advance(std::chrono::hours(24));
    peer.Send(StructId::Funds);
    EXPECT_EQ(customer.MainCash().balance, start - (4505 + 5) * kYuan);
}

TEST_F(Centre, LongListsComeInPagesWithEveryColumnFilled)
{
    centre.MakeHistory(customer, 450);
    Peer peer(centre);
    peer.LogIn();
    QSet<int> contracts;
    while (contracts.size() < 450) {
        const CWtCommon page = peer.Send(StructId::HistoryTrades, {{F::Position, QString::number(contracts.size())}});
        ASSERT_EQ(page.GetTotalReturn(), 450);
        ASSERT_EQ(page.GetLineCount(), std::min<int>(200, 450 - contracts.size()));
        for (const WtLine& line : page.Lines())
            contracts << line.Int(F::ContractNumber);
    }
    EXPECT_EQ(peer.Send(StructId::HistoryTrades, {{F::StartDate, QString::number(kTestDate)}}).GetLineCount(), 0);

    peer.Order(67, "600036", "0", 100, "4");
    peer.Order(1, "600036", MoneyText(PreviousClose("600036") * 109 / 1000 * 10), 100);
    // The credit and futures lists are those of the customer who trades on credit, after a futures open.
    Peer trader(centre);
    trader.LogIn("10000005");
    ASSERT_TRUE(trader
                    .Send(StructId::Order, {{F::OpenClose, "0"},
                                            {F::Code, "IF2701"},
                                            {F::HolderCode, "F500000001"},
                                            {F::AccountType, "7"},
                                            {F::Operation, "0"},
                                            {F::Price, "3851"},
                                            {F::Quantity, "1"}})
                    .Succeeded());
    for (int id = 100; id < 4000; id += 2) {
        const auto columns = TradeDictionary().GetFieldIDs(AnswerOf(StructId(id)));
        Peer& asker =
            StructId(id) == StructId::CreditPositions || StructId(id) == StructId::FuturesPositions ? trader : peer;
        const CWtCommon answer = columns.empty() ? CWtCommon() : asker.Send(StructId(id));
        for (FieldId column : columns)
            EXPECT_TRUE(answer.FirstLine().Has(column)) << id << " lacks " << int(column);
    }
}

TEST_F(Centre, APassPhraseGuardsLaterLoginsButNotTheSameSession)
{
    Peer first(centre), second(centre);
    first.LogIn();
    ASSERT_TRUE(first.Send(StructId::SecurityApply, {{F::SecurityLevel, "2"}, {F::PassPhrase, "open"}}).Succeeded());
    const uint32_t session = first.sessionId;
    first.LogIn();
    first.sessionId = session;
    EXPECT_TRUE(first.Send(StructId::Funds).Succeeded());

    second.LogIn();
    EXPECT_FALSE(second.Send(StructId::QueryPassPhrase).Succeeded());
    EXPECT_FALSE(second.Send(StructId::SecurityInfo, {{F::SecurityLevel, "1"}}).Succeeded());
    EXPECT_FALSE(second.Send(StructId::SecurityInfo, {{F::SecurityLevel, "2"}, {F::PassPhrase, "shut"}}).Succeeded());
    EXPECT_TRUE(second.Send(StructId::SecurityInfo, {{F::SecurityLevel, "2"}, {F::PassPhrase, "open"}}).Succeeded());
    EXPECT_TRUE(second.Send(StructId::Funds).Succeeded());
}

TEST_F(Centre, ACertificateCountsOnceItIsReviewedDownloadedAndConfirmed)
{
    centre.Options().reviewCertificates = true;
    Peer peer(centre);
    peer.LogIn();
    const Fields application = {{F::SecurityLevel, "4"}, {F::VerificationCode, "CODE"}};
    EXPECT_EQ(peer.Send(StructId::SecurityApply, application).FirstLine().Int(F::PendingReview), 1);
    EXPECT_FALSE(peer.Send(StructId::DownloadCertificate, application).FirstLine().Has(F::CertificateData));

    customer.security.underReview = false;
    EXPECT_EQ(peer.Send(StructId::SecurityInfo).FirstLine().GetItemValueFromID(F::CertificateReady), "0");
    EXPECT_FALSE(peer.Send(StructId::DownloadCertificate, {{F::VerificationCode, "OTHER"}}).Succeeded());
    const CWtCommon download = peer.Send(StructId::DownloadCertificate, application);
    EXPECT_TRUE(peer.Send(StructId::ConfirmDownload).Succeeded());
    EXPECT_EQ(download.FirstLine().GetItemBinaryValueFromID(F::CertificateData), customer.security.certificate.data);
    EXPECT_FALSE(peer.Send(StructId::SecurityInfo).Succeeded());
    EXPECT_EQ(peer.Send(StructId::SecurityInfo, application).GetErrmsg(), "安全证书无效");
}

TEST_F(Centre, ARefusedRequestIsNotServedAndASpoiltOneIs)
{
    Peer peer(centre);
    peer.LogIn();
    int served = 0;
    centre.Script(StructId::BankBalance,
                  [&](const WtLine&) { return Reply(WtLine().SetItemValue(F::BankBalance, ++served)); });
    const int code = TradingCentre::CodeOf(StructId::BankBalance);
    centre.Spoil(Mishap::Refusal, code, 1, 1);
    centre.Spoil(Mishap::UnreadableRecord, code, 1, 2);

    EXPECT_EQ(peer.Send(StructId::BankBalance).FirstLine().Int(F::BankBalance), 1);
    EXPECT_TRUE(peer.Send(StructId::Funds).Succeeded());
    EXPECT_EQ(peer.Send(StructId::BankBalance).GetErrmsg(), TradingCentre::kMishapText);
    EXPECT_THROW(peer.Send(StructId::BankBalance), std::bad_optional_access);
    EXPECT_EQ(peer.Send(StructId::BankBalance).FirstLine().Int(F::BankBalance), 3);
}

TEST_F(Centre, APortfolioBasketOrdersNothingUntilItsBatchIsConfirmedOnItsOwnLine)
{
    Peer peer(centre);
    peer.LogIn();
    const auto open = [&](Peer& on) {
        const QString batch =
            on.Send(StructId::Portfolios, {{F::AccountType, "1"}}).FirstLine().GetItemValueFromID(F::BatchNumber);
        const CWtCommon lines =
            on.Send(StructId::PortfolioComponents,
                    {{F::BatchNumber, batch}, {F::Operation, "1"}, {F::Quantity, "100"}, {F::Price, "0"}});
        EXPECT_GE(lines.GetLineCount(), 2);
        return std::pair(batch, lines);
    };
    const auto send = [&](Peer& on, const QString& batch, const WtLine& line, const QString& quantity) {
        return on.Send(StructId::PortfolioOrder, {{F::BatchNumber, batch},
                                                  {F::HolderCode, line.GetItemValueFromID(F::HolderCode)},
                                                  {F::AccountType, line.GetItemValueFromID(F::AccountType)},
                                                  {F::Code, line.GetItemValueFromID(F::Code)},
                                                  {F::Price, line.GetItemValueFromID(F::Price)},
                                                  {F::Quantity, quantity}});
    };
    const auto confirm = [&](Peer& on, const QString& batch) {
        return on.Send(StructId::PortfolioBatch, {{F::BatchNumber, batch}});
    };
    const size_t before = customer.orders.size();

    // The lines are checked as they come, and held.
    const auto [first, lines] = open(peer);
    EXPECT_THAT(send(peer, first, lines.Lines()[0], "150").GetErrmsg().toStdString(), HasSubstr("100的整数倍"));
    for (const WtLine& line : lines.Lines())
        EXPECT_TRUE(send(peer, first, line, line.GetItemValueFromID(F::Quantity)).Succeeded());
    EXPECT_EQ(customer.orders.size(), before);
    EXPECT_EQ(customer.MainCash().frozen, 0);

    // A batch that its line leaves for another orders nothing, nor can another line confirm it.
    const auto [second, again] = open(peer);
    EXPECT_FALSE(confirm(peer, first).Succeeded());
    EXPECT_TRUE(send(peer, second, again.Lines()[0], again.Lines()[0].GetItemValueFromID(F::Quantity)).Succeeded());
    Peer other(centre);
    other.LogIn();
    EXPECT_FALSE(send(other, second, again.Lines()[1], again.Lines()[1].GetItemValueFromID(F::Quantity)).Succeeded());
    EXPECT_FALSE(confirm(other, second).Succeeded());
    EXPECT_EQ(customer.orders.size(), before);

    // The confirmation orders every held line, once.
    const auto [third, basket] = open(peer);
    for (const WtLine& line : basket.Lines())
        ASSERT_TRUE(send(peer, third, line, line.GetItemValueFromID(F::Quantity)).Succeeded());
    EXPECT_TRUE(confirm(peer, third).Succeeded());
    EXPECT_EQ(customer.orders.size(), before + basket.Lines().size());
    EXPECT_FALSE(confirm(peer, third).Succeeded());
    EXPECT_EQ(customer.orders.size(), before + basket.Lines().size());
}

TEST_F(Centre, AHoldingMovedOutWholeLeavesTheListsWhole)
{
    Peer peer(centre);
    peer.LogIn("10000005");
    Customer& trader = *std::ranges::find(centre.Customers(), "10000005", &Customer::Account);
    const auto Held = [&](const QString& holder, const QString& code) {
        const Position* position = trader.FindPosition(*trader.FindHolder(holder), code);
        return position ? position->quantity : 0;
    };
    const int shares = Held("A500000001", "600036");
    const struct {
        QString operation, board, holder, code;
        int quantity;
    } whole[] = {
        {"0", "1", "A500000001", "110036", 200}, // converted into shares
        {"1", "0", "0500000001", "125002", 100}, // put back to its issuer
    };
    for (const auto& bonds : whole) {
        ASSERT_TRUE(peer.Send(StructId::ConvertibleBond, {{F::Operation, bonds.operation},
                                                          {F::AccountType, bonds.board},
                                                          {F::HolderCode, bonds.holder},
                                                          {F::Code, bonds.code},
                                                          {F::Quantity, QString::number(bonds.quantity)}})
                        .Succeeded())
            << bonds.code.toStdString();
        EXPECT_EQ(Held(bonds.holder, bonds.code), 0);
        const CWtCommon positions = peer.Send(StructId::Positions);
        ASSERT_TRUE(positions.Succeeded());
        for (const WtLine& line : positions.Lines())
            EXPECT_NE(line.GetItemValueFromID(F::Code), bonds.code);
    }
    EXPECT_GT(Held("A500000001", "600036"), shares);
}

TEST_F(Centre, AnAmountOfMoneyIsKeptToTheFenOrRefusedWhole)
{
    Peer peer(centre), trader(centre);
    peer.LogIn();
    trader.LogIn("10000005");
    const Fields bank = {{F::BankCode, "1001"}, {F::FundPassword, "246801"}, {F::TransferDirection, "0"}};
    const auto With = [&](Fields fields) {
        fields.insert(fields.begin(), bank.begin(), bank.end());
        return fields;
    };
    const Money cash = customer.MainCash().balance, atBank = customer.banks[0].balances[kRenminbi];
    ASSERT_TRUE(peer.Send(StructId::BankTransfer, With({{F::TransferAmount, "1000.01"}})).Succeeded());
    EXPECT_EQ(customer.MainCash().balance - cash, 1000'010);
    EXPECT_EQ(atBank - customer.banks[0].balances[kRenminbi], 1000'010);
    EXPECT_EQ(peer.Send(StructId::BankTransfers).Lines().back().GetItemValueFromID(F::TransferAmount), "1000.01");

    const size_t transfers = customer.transfers.size(), funds = customer.fundOrders.size(),
                 wealth = customer.wealthOrders.size();
    const Money balance = customer.MainCash().balance;
    const struct {
        Peer& peer;
        StructId id;
        Fields fields;
        const char* reason;
    } refused[] = {
        {peer, StructId::BankTransfer, {{F::TransferAmount, "1000.005"}}, "转帐金额最多只能有2位小数"},
        {peer, StructId::BankTransfer, {{F::TransferAmount, "1e-3"}}, "转帐金额最多只能有2位小数"},
        {peer, StructId::BankTransfer, {{F::TransferAmount, "abc"}}, "转帐金额无效"},
        {peer,
         StructId::FundOrder,
         {{F::FundCode, "880001"}, {F::FundOperation, "1"}, {F::FundAmount, "100.125"}},
         "委托金额最多只能有2位小数"},
        {peer,
         StructId::FundOrder,
         {{F::FundCode, "880101"}, {F::FundOperation, "1"}, {F::FundAmount, "5000.001"}},
         "委托金额最多只能有2位小数"},
        {peer,
         StructId::Order,
         {{F::Operation, "79"},
          {F::AccountType, "0"},
          {F::HolderCode, "0100000001"},
          {F::Code, "160105"},
          {F::Quantity, "1000.5"}},
         "申购金额须为整数元"},
        {trader, StructId::Order, {{F::Operation, "75"}, {F::Quantity, "10.001"}}, "还款金额最多只能有2位小数"},
    };
    for (const auto& [asker, id, fields, reason] : refused)
        EXPECT_EQ(asker.Send(id, With(fields)).GetErrmsg(), reason) << fields.back().second.toStdString();
    EXPECT_EQ(customer.transfers.size(), transfers);
    EXPECT_EQ(customer.fundOrders.size(), funds);
    EXPECT_EQ(customer.wealthOrders.size(), wealth);
    EXPECT_EQ(customer.MainCash().balance, balance);
}

TEST_F(Centre, WhatTheCentreSettlesAtOnceIsListedAsItWasConfirmed)
{
    Peer peer(centre);
    peer.LogIn();
    ASSERT_TRUE(
        peer.Send(StructId::FundOrder, {{F::FundCode, "880001"}, {F::FundOperation, "2"}, {F::FundShares, "100"}})
            .Succeeded());
    const WtLine redemption = peer.Send(StructId::TodayFundOrders).Lines().back();
    EXPECT_EQ(redemption.GetItemValueFromID(F::OperationText), "赎回");
    EXPECT_EQ(redemption.Int(F::FundShares), 100);
    EXPECT_EQ(redemption.GetItemValueFromID(F::FundAmount), "123.60");

    const Fields listed = {
        {F::AccountType, "0"}, {F::HolderCode, "0100000001"}, {F::Code, "160105"}, {F::Price, "1.000"}};
    const auto Listed = [&](const QString& operation, const QString& quantity) {
        Fields fields = listed;
        fields.insert(fields.end(), {{F::Operation, operation}, {F::Quantity, quantity}});
        return peer.Send(StructId::Order, fields).FirstLine().GetItemValueFromID(F::ContractNumber);
    };
    const QString subscribed = Listed("79", "5000"), redeemed = Listed("80", "1000");
    const Fields etf = {{F::AccountType, "1"}, {F::HolderCode, "A100000001"}, {F::EtfCode, "510050"}};
    const auto Create = [&](const QString& operation, const QString& quantity) {
        Fields fields = etf;
        fields.insert(fields.end(), {{F::EtfOperation, operation}, {F::EtfQuantity, quantity}});
        return peer.Send(StructId::EtfSubscription, fields);
    };
    // The creation unit holds 400 of 600028, which must be handed in; the second customer holds them.
    EXPECT_THAT(Create("0", "10000").GetErrmsg().toStdString(), HasSubstr("成份股600028可用数量不足"));
    Peer second(centre);
    second.LogIn("10000002");
    EXPECT_TRUE(second
                    .Send(StructId::EtfSubscription, {{F::AccountType, "1"},
                                                      {F::HolderCode, "A200000001"},
                                                      {F::EtfCode, "510050"},
                                                      {F::EtfOperation, "0"},
                                                      {F::EtfQuantity, "10000"}})
                    .Succeeded());
    EXPECT_FALSE(Held("510050"));
    customer.AddShares(customer.holders[0], "600028", 400, 0);
    const int64_t steel = Held("600019")->quantity, bank = Held("600036")->quantity;
    const Money cash = customer.MainCash().balance;
    const QString created = Create("0", "10000").FirstLine().GetItemValueFromID(F::ContractNumber);
    ASSERT_FALSE(created.isEmpty());
    EXPECT_EQ(Held("510050")->quantity, 10000);
    EXPECT_EQ(Held("600019")->quantity, steel - 500);
    EXPECT_EQ(Held("600036")->quantity, bank - 100);
    EXPECT_FALSE(Held("600028"));
    // The cash component, and the price of what was not held or is paid in cash only.
    const Exchanges exchanges(market);
    const auto PriceOf = [&](const char* code) { return exchanges.Find(Board::ShanghaiA, code)->Price(); };
    EXPECT_EQ(cash - customer.MainCash().balance, 1'234'560 + 300 * PriceOf("600000") + 200 * PriceOf("600003"));

    QStringList today;
    const CWtCommon orders = peer.Send(StructId::TodayOrders);
    for (const WtLine& line : orders.Lines())
        today << line.GetItemValueFromID(F::ContractNumber) + ' ' + line.GetItemValueFromID(F::Code) + ' ' +
                     line.GetItemValueFromID(F::OperationText) + ' ' + line.GetItemValueFromID(F::Quantity) + ' ' +
                     line.GetItemValueFromID(F::StatusText);
    EXPECT_THAT(today,
                testing::IsSupersetOf({subscribed + " 160105 申购 5000 已成", redeemed + " 160105 赎回 1000 已成",
                                       created + " 510050 申购 10000 已成"}));
}

TEST_F(Centre, EveryBusinessGivenAContractNumberIsAmongTheDaysOrdersAndAFilledOneAmongItsTrades)
{
    Peer peer(centre), trader(centre);
    peer.LogIn();
    trader.LogIn("10000005");
    Customer& credit = *std::ranges::find(centre.Customers(), "10000005", &Customer::Account);
    const Fields futures = {{F::Code, "cu2702"}, {F::HolderCode, "F500000001"}, {F::AccountType, "7"}};
    const auto With = [](Fields fields, const Fields& more) {
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    };
    const QString marginPrice = MoneyText(PreviousClose("600036") * 105 / 100);
    const Fields margin = {{F::AccountType, "1"}, {F::HolderCode, "A500000001"}, {F::Code, "600036"}};
    // The contract's quote stands at 68540 to 68550: a buy at 68550 fills at once, one at 68000 waits.
    const struct {
        Peer& asker;
        StructId id;
        Fields fields;
        const char* listed; // code, business, 开平, 投保, quantity, state
    } businesses[] = {
        {trader, StructId::Order,
         With(futures, {{F::OpenClose, "0"}, {F::Operation, "0"}, {F::Price, "68550"}, {F::Quantity, "1"}}),
         "cu2702 买入 0 0 1 已成"},
        {trader, StructId::Order,
         With(futures,
              {{F::OpenClose, "0"}, {F::Operation, "0"}, {F::Price, "68000"}, {F::Quantity, "2"}, {F::Hedge, "1"}}),
         "cu2702 买入 0 1 2 已报"},
        {trader, StructId::Order,
         With(futures, {{F::OpenClose, "2"}, {F::Operation, "1"}, {F::Price, "69000"}, {F::Quantity, "1"}}),
         "cu2702 卖出 2 0 1 已报"},
        {trader,
         StructId::ConvertibleBond,
         {{F::Operation, "0"},
          {F::AccountType, "1"},
          {F::HolderCode, "A500000001"},
          {F::Code, "110036"},
          {F::Quantity, "10"}},
         "110036 转股   10 已成"},
        {trader,
         StructId::ConvertibleBond,
         {{F::Operation, "1"},
          {F::AccountType, "0"},
          {F::HolderCode, "0500000001"},
          {F::Code, "125002"},
          {F::Quantity, "10"}},
         "125002 回售   10 已成"},
        {trader, StructId::Order, With(margin, {{F::Operation, "69"}, {F::Price, marginPrice}, {F::Quantity, "100"}}),
         "600036 融资买入   100 已成"},
        {trader, StructId::Order, With(margin, {{F::Operation, "70"}, {F::Price, marginPrice}, {F::Quantity, "100"}}),
         "600036 融券卖出   100 已成"},
        {trader, StructId::Order, {{F::Operation, "75"}, {F::Quantity, "100"}}, " 现金还款   0 已成"},
        {peer,
         StructId::Order,
         {{F::Operation, "0"},
          {F::AccountType, "1"},
          {F::HolderCode, "A100000002"},
          {F::Code, "799999"},
          {F::Price, "1"},
          {F::Quantity, "1"}},
         "799999 指定交易   1 已成"},
    };
    const auto Listed = [](const WtLine& line) {
        QStringList texts;
        for (FieldId id : {F::Code, F::OperationText, F::OpenClose, F::Hedge, F::Quantity, F::StatusText})
            texts << line.GetItemValueFromID(id);
        return texts.join(' ');
    };
    const auto Find = [](const CWtCommon& list, const QString& contract) -> std::optional<WtLine> {
        for (const WtLine& line : list.Lines()) {
            if (line.GetItemValueFromID(F::ContractNumber) == contract)
                return line;
        }
        return std::nullopt;
    };
    QStringList open;
    for (const auto& [asker, id, fields, listed] : businesses) {
        const CWtCommon answer = asker.Send(id, fields);
        ASSERT_TRUE(answer.Succeeded()) << listed << ": " << answer.GetErrmsg().toStdString();
        const QString contract = answer.FirstLine().GetItemValueFromID(F::ContractNumber);
        const auto order = Find(asker.Send(StructId::TodayOrders), contract);
        ASSERT_TRUE(order) << listed;
        EXPECT_EQ(Listed(*order), listed);
        const bool filled = order->GetItemValueFromID(F::StatusText) == "已成";
        EXPECT_EQ(Find(asker.Send(StructId::TodayTrades), contract).has_value(), filled) << listed;
        EXPECT_EQ(Find(asker.Send(StructId::CancellableOrders), contract).has_value(), !filled) << listed;
        if (!filled)
            open << contract;
    }

    // The filled lot took its margin; the open orders hold theirs back, or the lot that they close, until cancelled.
    const Cash& cash = credit.MainCash();
    const FuturesPosition& lot = credit.futuresPositions.front();
    EXPECT_EQ(lot.lots, 1);
    EXPECT_EQ(cash.frozen, 68'000 * 2 * 5 / 10 * kYuan);
    EXPECT_EQ(
        trader
            .Send(StructId::Order,
                  With(futures, {{F::OpenClose, "1"}, {F::Operation, "1"}, {F::Price, "68540"}, {F::Quantity, "1"}}))
            .GetErrmsg(),
        "可平仓数量不足");
    const Money available = cash.Available();
    for (const QString& contract : open)
        EXPECT_TRUE(trader.Send(StructId::CancelOrder, {{F::ContractNumber, contract}}).Succeeded());
    EXPECT_EQ(cash.frozen, 0);
    EXPECT_EQ(cash.Available() - available, 68'000 * 2 * 5 / 10 * kYuan);
    EXPECT_EQ(lot.frozen, 0);
    for (const QString& contract : open)
        EXPECT_EQ(Find(trader.Send(StructId::TodayOrders), contract)->GetItemValueFromID(F::StatusText), "已撤");
}

TEST_F(Centre, AFundsConversionAndDividendSettingAreAmongTheDaysFundOrders)
{
    Peer peer(centre);
    peer.LogIn();
    const struct {
        StructId id;
        Fields fields;
        const char* listed; // operation, shares
    } businesses[] = {
        {StructId::FundConversion,
         {{F::FundCode, "880001"}, {F::TargetFundCode, "880002"}, {F::FundAmount, "100"}},
         "转换 100"},
        {StructId::SetDividendMethod, {{F::FundCode, "880001"}, {F::DividendMethod, "1"}}, "分红设置 0"},
    };
    for (const auto& [id, fields, listed] : businesses) {
        const CWtCommon answer = peer.Send(id, fields);
        ASSERT_TRUE(answer.Succeeded()) << listed << ": " << answer.GetErrmsg().toStdString();
        const QString contract = answer.FirstLine().GetItemValueFromID(F::ContractNumber);
        QStringList found;
        const CWtCommon orders = peer.Send(StructId::TodayFundOrders);
        for (const WtLine& line : orders.Lines()) {
            if (line.GetItemValueFromID(F::ContractNumber) == contract)
                found << line.GetItemValueFromID(F::OperationText) + ' ' + line.GetItemValueFromID(F::FundShares);
        }
        EXPECT_THAT(found, ElementsAre(listed));
    }
}

TEST_F(Centre, AListedFundsSubscriptionIsFilledWithTheSharesCreditedAndTheMoneyPaid)
{
    Peer peer(centre);
    peer.LogIn();
    const Holder& holder = *customer.FindHolder("0100000001");
    const Money cash = customer.MainCash().balance;
    const CWtCommon answer = peer.Send(StructId::Order, {{F::Operation, "79"},
                                                         {F::AccountType, "0"},
                                                         {F::HolderCode, "0100000001"},
                                                         {F::Code, "160105"},
                                                         {F::Quantity, "1000"}});
    ASSERT_TRUE(answer.Succeeded()) << answer.GetErrmsg().toStdString();
    const int64_t shares = customer.FindPosition(holder, "160105")->quantity;
    ASSERT_GT(shares, 0);
    EXPECT_LT(shares, 1000);
    const WtLine trade = peer.Send(StructId::TodayTrades).Lines().back();
    EXPECT_EQ(trade.Int(F::TradedQuantity), shares);
    EXPECT_EQ(trade.GetItemValueFromID(F::TradedAmount), MoneyText(cash - customer.MainCash().balance));
    EXPECT_EQ(trade.GetItemValueFromID(F::TradedAmount), "1000.00");
    const WtLine order = peer.Send(StructId::TodayOrders).Lines().back();
    EXPECT_EQ(order.Int(F::Quantity), 1000);
    EXPECT_EQ(order.Int(F::TradedQuantity), shares);
}

namespace {

// What a refusal must leave as it was: money, holdings, debts and the day's businesses, of every customer.
QStringList BooksOf(const std::deque<Customer>& customers)
{
    QStringList books;
    for (const Customer& customer : customers) {
        for (const FundAccount& account : customer.fundAccounts) {
            for (const Cash& cash : account.cash)
                books << Format("%s %d %d", account.number, cash.balance, cash.frozen);
        }
        for (const Position& held : customer.positions)
            books << Format("%s %s %d %d %d", held.holder.code, held.code, held.quantity, held.frozen, held.cost);
        for (const FuturesPosition& held : customer.futuresPositions)
            books << Format("%s %d %d %d", held.contract, held.direction, held.lots, held.frozen);
        for (const FundHolding& held : customer.fundHoldings)
            books << Format("%s %d %d", held.code, held.shares, held.cost);
        for (const Bank& bank : customer.banks)
            books << Format("%s %d", bank.code, bank.balances[kRenminbi]);
        if (customer.credit)
            books << Format("%d %d", customer.credit->debt, customer.credit->lentShares.at("600036"));
        books << Format("%d %d %d %d", customer.orders.size(), customer.fundOrders.size(), customer.wealthOrders.size(),
                        customer.transfers.size());
    }
    return books;
}

} // namespace

TEST_F(Centre, ExtremeFiguresAreRefusedWithAReasonOnEveryDeskAndLeaveTheBooksAlone)
{
    Peer peer(centre), trader(centre);
    peer.LogIn();
    trader.LogIn("10000005");
    const QString close = MoneyText(PreviousClose("600036"));
    const Fields futures = {{F::Code, "cu2702"}, {F::HolderCode, "F500000001"}, {F::AccountType, "7"}};
    const Fields credit = {{F::AccountType, "1"}, {F::HolderCode, "A500000001"}, {F::Code, "600036"}};
    const Fields shares = {{F::AccountType, "1"}, {F::HolderCode, "A100000001"}, {F::Code, "600036"}};
    const Fields listed = {{F::AccountType, "0"}, {F::HolderCode, "0100000001"}, {F::Code, "160105"}};
    const Fields etf = {{F::AccountType, "1"}, {F::HolderCode, "A100000001"}, {F::EtfCode, "510050"}};
    const Fields bank = {{F::BankCode, "1001"}, {F::FundPassword, "246801"}, {F::BankPassword, "112233"}};
    const auto With = [](Fields fields, const Fields& more) {
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    };
    const auto Futures = [&](const QString& offset, const QString& price, const QString& lots) {
        return With(futures, {{F::OpenClose, offset}, {F::Operation, "0"}, {F::Price, price}, {F::Quantity, lots}});
    };
    const auto Priced = [&](const Fields& holder, const QString& operation, const QString& price,
                            const QString& quantity) {
        return With(holder, {{F::Operation, operation}, {F::Price, price}, {F::Quantity, quantity}});
    };
    // The contract's previous close is 68540: the day's band is 10% either way, and its lots take 10% in margin.
    const struct {
        Peer& asker;
        StructId id;
        Fields fields;
        const char* reason;
    } cases[] = {
        {trader, StructId::Order, Futures("0", "9999999.99", "999999999"), "委托价格超出涨跌停范围(61686.00-75394.00)"},
        {trader, StructId::Order, Futures("1", "9999999.99", "999999999"), "委托价格超出涨跌停范围(61686.00-75394.00)"},
        {trader, StructId::Order, Futures("0", "75394.01", "1"), "涨跌停"},
        {trader, StructId::Order, Futures("0", "61685.99", "1"), "涨跌停"},
        {trader, StructId::Order, Futures("0", "1e300", "1"), "涨跌停"},
        {trader, StructId::Order, Futures("0", "NaN", "1"), "委托价格或数量无效"},
        {trader, StructId::Order, Futures("0", "-68550", "1"), "委托价格或数量无效"},
        {trader, StructId::Order, Futures("0", "68550", "999999999"), "委托数量必须在1到1000手之间"},
        {trader, StructId::Order, Futures("0", "68550", "2147483647"), "委托数量必须在1到1000手之间"},
        {trader, StructId::Order, Futures("0", "68550", "99999999999"), "委托数量必须在1到1000手之间"},
        {trader, StructId::Order, Futures("0", "68550", "0"), "委托价格或数量无效"},
        {trader, StructId::Order, Futures("0", "68550", "-1"), "委托价格或数量无效"},
        {trader, StructId::Order, Futures("0", "75394", "1000"), "可用资金不足,需要37697000.00,可用300000.00"},
        {trader, StructId::Order, Futures("2", "68550", "1000"), "可平今仓数量不足"},

        {peer, StructId::Order, Priced(shares, "0", "9999999.99", "999999999"), "委托价格无效"},
        {peer, StructId::Order, Priced(shares, "0", "1e300", "100"), "委托价格无效"},
        {peer, StructId::Order, Priced(shares, "0", "NaN", "100"), "委托价格无效"},
        {peer, StructId::Order, Priced(shares, "0", close, "2147483647"), "委托数量必须在1到1000000之间"},
        {peer, StructId::Order, Priced(shares, "0", close, "1000000"), "可用资金不足"},
        {peer, StructId::Order, Priced(shares, "1", close, "1000000"), "可用股份不足"},

        {trader, StructId::Order, Priced(credit, "69", "9999999.99", "999999999"), "委托价格无效"},
        {trader, StructId::Order, Priced(credit, "69", close, "999999999"), "委托数量必须在1到1000000之间"},
        {trader, StructId::Order, Priced(credit, "69", close, "1000000"), "融资额度不足"},
        {trader, StructId::Order, Priced(credit, "70", "9999999.99", "100"), "委托价格无效"},
        {trader, StructId::Order, Priced(credit, "70", "1e300", "100"), "委托价格无效"},
        {trader, StructId::Order, Priced(credit, "70", close, "2147483647"), "可融券数量不足"},
        {trader, StructId::Order, Priced(credit, "71", close, "2147483647"), "还券数量大于融券数量"},
        {trader, StructId::Order, {{F::Operation, "75"}, {F::Quantity, "1e300"}}, "还款金额不能超过10000000000"},
        {trader, StructId::Order, {{F::Operation, "75"}, {F::Quantity, "NaN"}}, "还款金额无效"},

        {peer,
         StructId::FundOrder,
         {{F::FundCode, "880001"}, {F::FundOperation, "1"}, {F::FundAmount, "1e300"}},
         "委托金额不能超过10000000000"},
        {peer,
         StructId::FundOrder,
         {{F::FundCode, "880001"}, {F::FundOperation, "1"}, {F::FundAmount, "10000000000.01"}},
         "委托金额不能超过10000000000"},
        {peer,
         StructId::FundOrder,
         {{F::FundCode, "880001"}, {F::FundOperation, "1"}, {F::FundAmount, "10000000000"}},
         "可用资金不足"},
        {peer,
         StructId::FundOrder,
         {{F::FundCode, "880101"}, {F::FundOperation, "1"}, {F::FundAmount, "NaN"}},
         "委托金额无效"},
        {peer,
         StructId::FundOrder,
         {{F::FundCode, "880001"}, {F::FundOperation, "2"}, {F::FundShares, "1e300"}},
         "赎回份额不能超过10000000000"},
        {peer,
         StructId::FundOrder,
         {{F::FundCode, "880001"}, {F::FundOperation, "2"}, {F::FundShares, "999999999"}},
         "可用份额不足"},
        {peer,
         StructId::FundConversion,
         {{F::FundCode, "880001"}, {F::TargetFundCode, "880002"}, {F::FundAmount, "9223372036854775807"}},
         "转换份额不能超过10000000000"},

        {peer, StructId::Order, With(listed, {{F::Operation, "79"}, {F::Quantity, "1e300"}}),
         "申购金额不能超过10000000000"},
        {peer, StructId::Order, With(listed, {{F::Operation, "79"}, {F::Quantity, "999999999"}}), "可用资金不足"},
        {peer, StructId::Order, With(listed, {{F::Operation, "80"}, {F::Quantity, "2147483647"}}), "可赎回份额不足"},
        {peer, StructId::EtfSubscription, With(etf, {{F::EtfOperation, "0"}, {F::EtfQuantity, "2147483647"}}),
         "申购份额必须是10000份的整数倍"},
        {peer, StructId::EtfSubscription, With(etf, {{F::EtfOperation, "0"}, {F::EtfQuantity, "2147480000"}}),
         "成份股600028可用数量不足"},
        {peer, StructId::EtfSubscription, With(etf, {{F::EtfOperation, "1"}, {F::EtfQuantity, "999990000"}}),
         "可赎回份额不足"},
        {peer, StructId::EtfSubscription,
         With(etf, {{F::EtfOperation, "2"}, {F::Code, "600036"}, {F::EtfQuantity, "2147483647"}}),
         "成份股可用数量不足"},
        {peer,
         StructId::PortfolioComponents,
         {{F::Operation, "1"}, {F::Quantity, "9223372036854775807"}},
         "委托数量无效"},
        {peer, StructId::PortfolioComponents, {{F::Operation, "1"}, {F::Quantity, "-100"}}, "委托数量无效"},

        {peer, StructId::BankTransfer, With(bank, {{F::TransferDirection, "0"}, {F::TransferAmount, "1e300"}}),
         "转帐金额不能超过10000000000"},
        {peer, StructId::BankTransfer, With(bank, {{F::TransferDirection, "0"}, {F::TransferAmount, "10000000000"}}),
         "银行余额不足"},
        {peer, StructId::BankTransfer, With(bank, {{F::TransferDirection, "1"}, {F::TransferAmount, "10000000000"}}),
         "可用资金不足"},
        {peer, StructId::BankTransfer, With(bank, {{F::TransferDirection, "1"}, {F::TransferAmount, "NaN"}}),
         "转帐金额无效"},
        {peer, StructId::BankTransfer, With(bank, {{F::TransferDirection, "1"}, {F::TransferAmount, "-100"}}),
         "转帐金额无效"},
        {trader,
         StructId::ConvertibleBond,
         {{F::Operation, "0"},
          {F::AccountType, "1"},
          {F::HolderCode, "A500000001"},
          {F::Code, "110036"},
          {F::Quantity, "2147483647"}},
         "可用债券数量不足"},
        {peer, StructId::ChangeCostPrice, With(shares, {{F::CostPrice, "1e300"}}), "成本价无效"},
    };
    const QStringList books = BooksOf(centre.Customers());
    for (const auto& [asker, id, fields, reason] : cases) {
        const CWtCommon answer = asker.Send(id, fields);
        EXPECT_THAT(answer.GetErrmsg().toStdString(), HasSubstr(reason)) << fields.back().second.toStdString();
        EXPECT_FALSE(answer.Succeeded()) << reason;
    }
    EXPECT_EQ(BooksOf(centre.Customers()), books);

    // An ETF basket of more shares than an order may carry works out its lines, and its confirmation is refused.
    const QString batch = peer.Send(StructId::EtfBaskets).FirstLine().GetItemValueFromID(F::BatchNumber);
    EXPECT_TRUE(peer.Send(StructId::EtfComponents,
                          {{F::BatchNumber, batch}, {F::EtfCode, "510050"}, {F::Quantity, "9223372036854770000"}})
                    .Succeeded());
    EXPECT_THAT(peer.Send(StructId::EtfBatch, {{F::BatchNumber, batch}, {F::Strategy, "1"}}).GetErrmsg().toStdString(),
                HasSubstr("委托数量必须在1到1000000之间"));
    EXPECT_EQ(BooksOf(centre.Customers()), books);

    // The band's edges are inside it: a lot bought at the limit up fills at once and takes its margin.
    Customer& futuresCustomer = *std::ranges::find(centre.Customers(), "10000005", &Customer::Account);
    const Money cash = futuresCustomer.MainCash().balance;
    ASSERT_TRUE(trader.Send(StructId::Order, Futures("0", "75394.00", "1")).Succeeded());
    EXPECT_EQ(cash - futuresCustomer.MainCash().balance, 75'394 * 5 / 10 * kYuan);
    EXPECT_EQ(trader.Send(StructId::TodayTrades).Lines().back().GetItemValueFromID(F::TradedAmount), "376970.00");
}

TEST(CentreMoney, ProductsSumsAndSharesStopAtTheLimitsRatherThanWrap)
{
    constexpr int64_t most = std::numeric_limits<int64_t>::max(), least = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(Times(9'999'999'990, 999'999'999), most);
    EXPECT_EQ(Times(-9'999'999'990, 999'999'999), least);
    EXPECT_EQ(Times(most, -1), -most);
    EXPECT_EQ(Times(68'550'000, 1000), 68'550'000'000);
    EXPECT_EQ(Plus(most, 1), most);
    EXPECT_EQ(Plus(least, -1), least);
    EXPECT_EQ(Plus(most, -1), most - 1);
    // The cost of 1 share of 3 bought for a fortune, exactly; and of any part of nothing.
    EXPECT_EQ(ShareOf(most, 1, 3), most / 3);
    EXPECT_EQ(ShareOf(most, most, most), most);
    EXPECT_EQ(ShareOf(most, 2, 1), most);
    EXPECT_EQ(ShareOf(1000, 5, 0), 0);
}
