#include "practice/centre/trading_centre.h"

#include "libs/trade_records/practice_accounts.h"
#include "platform/format.h"
#include "platform/user_store.h"
#include "practice/centre/books/practice_customers.h"
#include "practice/centre/handshake.h"

namespace practice {

using namespace centre;

namespace {

constexpr int kFirstStructCode = 100'000; // struct ids and packet codes overlap
constexpr qsizetype kSessionKeySize = 16;
constexpr std::chrono::seconds kMatchingInterval{1};

QByteArray NoticePacket(PacketCode code, const QString& text)
{
    const qsizetype textAt = code == kClosingNotice ? 22 : 10;
    return MakeAnswerPacket({.code = code}, ByteWriter().Zeros(textAt).Bytes(ToGbk(text)).U8(0).Take(), {}, false);
}

uint32_t NewSessionId()
{
    return ByteReader(RandomBytes(4)).U32() | 1; // 0 means none
}

} // namespace

TradingCentre::TradingCentre(const Market& market)
    : TcpServer(kRequestHeadSize, kAnswerHeadSize), m_exchanges(market), m_office(m_exchanges, m_options)
{
    m_matcher.callOnTimeout([this] { m_office.CatchUp(); });
    m_matcher.start(kMatchingInterval);
}

void TradingCentre::Configure(const Profile& settings)
{
    m_options.handshakeKey = ToGbk(settings.Text("CENTRE", "HandshakeKey", FromGbk(m_options.handshakeKey)));
    m_options.brokerId = settings.Text("CENTRE", "BrokerId", m_options.brokerId);
    for (Customer& customer : Customers()) {
        const QString section = "ACCOUNT" + customer.Account();
        customer.tradePassword = settings.Text(section, "TradePassword", customer.tradePassword);
        customer.fundPassword = settings.Text(section, "FundPassword", customer.fundPassword);
    }
}

void TradingCentre::ListAccounts(Profile& config)
{
    std::vector<practice_account> accounts;
    for (const Customer& customer : Customers())
        accounts.push_back({customer.Account(), customer.name, customer.tradePassword, customer.fundPassword});
    WritePracticeAccounts(config, accounts);
}

void TradingCentre::MakeHistory(Customer& customer, int orderCount) const
{
    centre::MakeHistory(customer, m_exchanges, orderCount);
}

void TradingCentre::Script(StructId id, BackOffice::Script script, const std::vector<FieldId>& columns)
{
    if (!m_options.dictionary.HasStruct(id))
        AddRequest(m_options.dictionary, id, columns);
    m_office.SetScript(id, std::move(script));
}

int TradingCentre::CodeOf(StructId id)
{
    return id == StructId::Login ? kLogin : kFirstStructCode + int(id);
}

void TradingCentre::SendNotice(PacketCode code, const QString& text)
{
    SendToAll(NoticePacket(code, text));
}

std::vector<CentreRequest> TradingCentre::Requests(StructId id) const
{
    std::vector<CentreRequest> requests;
    for (const ReceivedRequest& received : Received(CodeOf(id))) {
        const RequestHead head = RequestHead::Read(received.header);
        requests.push_back({head.kind, head.tag, received.header.mid(kRequestHeadSize, head.prefixSize),
                            ReadRequestLine(received.body).value_or(WtLine())});
    }
    return requests;
}

qsizetype TradingCentre::BodySize(ByteReader header) const
{
    const RequestHead head = RequestHead::Read(header);
    return head.prefixSize + head.bodySize;
}

void TradingCentre::Serve(Connection& connection, const QByteArray& header, const QByteArray& rest)
{
    Line& line = connection.State<Line>();
    const RequestHead head = RequestHead::Read(header);
    const QByteArray sent = rest.sliced(head.prefixSize);
    const auto body = head.enciphered ? line.cipher.Open(sent) : sent;
    if (!body || body->size() != head.plainSize)
        return connection.Close();

    const BusinessPrefix prefix = BusinessPrefix::Read(rest.first(head.prefixSize));
    const int code = head.code == kBusiness ? CodeOf(prefix.structId) : head.code;
    Record({code, *body, header + rest});

    const Request request{head, prefix, *body, m_mishaps.Take(code)};
    if (request.mishap == Mishap::ClosingNotice || request.mishap == Mishap::EvictionNotice) {
        const PacketCode notice = request.mishap == Mishap::ClosingNotice ? kClosingNotice : kEvictionNotice;
        return TcpServer::Reply(connection, code, NoticePacket(notice, kMishapText));
    }
    const auto answer = AnswerBody(line, request);
    if (!answer)
        return connection.Close();
    QByteArray packet = MakeAnswerPacket(head, *answer, line.cipher, m_options.compress);
    if (request.mishap == Mishap::BadDigest)
        packet.back() ^= 1;
    TcpServer::Reply(connection, code, packet);
}

std::optional<QByteArray> TradingCentre::AnswerBody(Line& line, const Request& request)
{
    const int code = request.head.code;
    if (request.head.enciphered != (code == kLogin || code == kLoginInfo || code == kBusiness))
        return std::nullopt;
    switch (code) {
    case kProbe:
    case kBranchProbe: return ByteWriter().U32(m_options.load).U32(m_options.capacity).I32(m_options.delay).Take();
    case kKeepAlive: return ByteWriter().U32(0).Take();
    case kLogin: return RecordData(line, request);
    case kBusiness: return BusinessBody(line, request);
    default: break;
    }
    const auto body = HandshakeBody(line, request);
    return body && request.mishap == Mishap::BadLength ? WithBadLength(m_options, code, *body) : body;
}

std::optional<QByteArray> TradingCentre::HandshakeBody(Line& line, const Request& request)
{
    if (request.mishap == Mishap::Refusal)
        return std::nullopt; // these answers have no way to say no
    switch (request.head.code) {
    case kServerInfo:
        line = {LineCipher(m_options), {}};
        return ServerInfoAnswer(m_options, NewSessionId(), request.body);
    case kSessionKey: {
        const QByteArray key = RandomBytes(kSessionKeySize);
        line.cipher.SetKey(key);
        return SessionKeyAnswer(m_options, key, request.body);
    }
    case kLoginInfo:
        return line.visitor.customer ? std::optional(LoginInfoAnswer(m_options, request.body)) : std::nullopt;
    default: return std::nullopt;
    }
}

QByteArray TradingCentre::RecordData(Line& line, const Request& request)
{
    const auto fields = ReadRequestLine(request.body);
    if (!fields || request.mishap == Mishap::Refusal)
        return Refuse(fields ? kMishapText : "请求数据无效").Encode();
    const bool login = request.head.code == kLogin;
    const auto& [securityService, structId, sessionId] = request.prefix;
    const QByteArray data = (login ? m_office.LogIn(line.visitor, *fields)
                                   : m_office.Serve(line.visitor, structId, securityService, sessionId, *fields))
                                .Encode();
    if (request.mishap == Mishap::UnreadableRecord)
        return QByteArray(data.size(), '?');
    if (request.mishap == Mishap::EmptyRecord)
        return {};
    return login && request.mishap == Mishap::BadLength ? data.chopped(1) : data;
}

QByteArray TradingCentre::BusinessBody(Line& line, const Request& request)
{
    if (request.mishap == Mishap::NegativeStatus)
        return ByteWriter().I32(kMishapStatus).I32(0).Take();
    const QByteArray data = RecordData(line, request);
    const int32_t length = request.mishap == Mishap::BadLength ? INT32_MAX : int32_t(data.size());
    return ByteWriter().I32(0).I32(length).Bytes(data).Take();
}

} // namespace practice
