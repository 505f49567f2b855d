#include "terminal/quote_session/users/user_host_client.h"

#include "libs/crypto/rsa.h"
#include "libs/crypto/session_cipher.h"
#include "platform/clock_timer.h"
#include "platform/wait.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/transport/session_state.h"

using namespace std::chrono_literals;

namespace {

enum Code : uint16_t {
    kPublicKey = 8,
    kSessionKey = 9,
    kLogin = 9000,
    kVerifyAccount = 9009,
    kSelectUser = 9011,
    kRegisterUser = 9020,
    kChangeUser = 9021,
    kListAccountUsers = 9030,
};

enum Result { kAccountHasUser = -4, kRefused = 0, kAccepted = 1, kAccountHasNoUser = 2 };

constexpr uint8_t kEnciphered = 0x20;
constexpr auto kTimeLimit = 15s;
constexpr int kKeyBits = 256;
constexpr int kMaxAccountUsers = 5;

// With their terminators.
constexpr int kNameSize = 50;
constexpr int kPasswordSize = 20;
constexpr int kBranchSize = 12;
constexpr int kVerdictSize = 59; // a result and its text

constexpr char kNotReceived[] = "接收用户验证数据失败!";
constexpr char kNoSecurity[] = "安全代理初始化失败!";

// At most `width` bytes, and no more than the answer holds.
QString TextAt(ByteReader answer, qsizetype offset, qsizetype width)
{
    ByteReader field = answer.At(offset);
    return field.Text(std::min(width, field.Remaining()));
}

QString RefusalAt(ByteReader answer, qsizetype offset)
{
    return TextAt(answer, offset, 57);
}

int ResultOf(ByteReader answer)
{
    return answer.I8();
}

void AdoptUser(ByteReader answer, qsizetype levelOffset)
{
    const int level = answer.At(levelOffset).U8();
    const int kind = answer.At(levelOffset + 1).U8();
    g_userLevel = level >= 1 && level <= 9 ? level : 1;
    g_userKind = kind <= 2 ? kind : 0;
    g_userHostLoggedIn = true;
}

const std::optional<rsa_key_pair>& ClientKeys()
{
    static const std::optional<rsa_key_pair> keys = TRsa(kKeyBits).R_GeneratePEMKeys();
    return keys;
}

} // namespace

void CUserHostClient::Close()
{
    m_socket.reset();
    m_closed = true;
}

std::nullopt_t CUserHostClient::Fail(const QString& status)
{
    m_status = status;
    Close();
    return std::nullopt;
}

bool CUserHostClient::Await(const std::function<bool()>& condition) const
{
    ClockTimer limit;
    limit.Start(kTimeLimit, [] {});
    WaitUntil([&] { return m_closed || !limit.IsActive() || condition(); }, kTimeLimit);
    return !m_closed && condition();
}

bool CUserHostClient::ConnectAny()
{
    m_closed = false;
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        return true;
    m_status = kUserHostRoute.texts.hostUnreachable;
    return Connect(g_connectConfig.userHost) || Connect(g_connectConfig.backupUserHost);
}

bool CUserHostClient::Connect(const host_address& host)
{
    if (host.host.isEmpty() || m_closed)
        return false;
    m_socket.reset();
    CRouteConnector connector;
    QObject::connect(&connector, &CRouteConnector::Connected, [&] { m_socket = connector.TakeSocket(); });
    QObject::connect(&connector, &CRouteConnector::Failed, [this](const QString& text) { m_status = text; });
    connector.Start(g_proxySettings, kUserHostRoute, host);
    return Await([&connector] { return !connector.IsConnecting(); }) && m_socket;
}

std::optional<QByteArray> CUserHostClient::Receive(qsizetype size)
{
    const auto arrived = [&] { return m_socket->bytesAvailable() >= size; };
    if (!Await([&] { return arrived() || m_socket->state() != QAbstractSocket::ConnectedState; }) || !arrived())
        return Fail(kNotReceived);
    return m_socket->read(size);
}

// Without `answerSize`, the answer's header tells it.
std::optional<CUserHostClient::Packet> CUserHostClient::Exchange(const Packet& request, qsizetype plainSize,
                                                                 std::optional<qsizetype> answerSize)
{
    ByteWriter packet;
    packet.U8(request.enciphered ? kEnciphered : 0).PadTo(6).U16(request.body.size()).U16(plainSize);
    if (m_socket->write(packet.Bytes(request.body).Data()) != packet.Size())
        return Fail("发送用户验证数据失败!");

    const std::optional<QByteArray> headerBytes = Receive(sizeof(answer_header));
    if (!headerBytes)
        return std::nullopt;
    const auto header = ByteReader(*headerBytes).Read<answer_header>();
    const std::optional<QByteArray> body = Receive(answerSize.value_or(qsizetype(header.wireLength)));
    return body ? std::optional(Packet{*body, (header.flags & kEnciphered) != 0}) : std::nullopt;
}

std::optional<QByteArray> CUserHostClient::Ask(const ByteWriter& body, qsizetype answerSize)
{
    const std::optional<Packet> answer = ConnectAny() ? Exchange({body.Data()}, body.Size(), answerSize) : std::nullopt;
    return answer ? std::optional(answer->body) : std::nullopt;
}

// Gives a new session key.
std::optional<QByteArray> CUserHostClient::ExchangeKeys()
{
    const std::optional<rsa_key_pair>& keys = ClientKeys();
    if (!keys || !Ask(ByteWriter().U16(kPublicKey).Write(keys->publicKey), sizeof(rsa_public_key)))
        return std::nullopt;
    const QByteArray request = ByteWriter().U16(kSessionKey).Take();
    const std::optional<Packet> answer = Exchange({request}, request.size(), std::nullopt);
    return answer ? TRsa::RSAPrivateBuf(answer->body, keys->privateKey) : std::nullopt;
}

std::optional<QByteArray> CUserHostClient::AskAboutAccount(uint16_t code, const trade_account& account)
{
    constexpr qsizetype kPlainSize = 68;
    if (!ConnectAny())
        return std::nullopt;
    ByteWriter plain;
    plain.U16(code).TerminatedText(account.branch, kBranchSize).I32(account.type);
    plain.TerminatedText(account.account, kPasswordSize).TerminatedText(account.password, kPasswordSize);
    Packet request{plain.PadTo(kPlainSize).Take(), true};

    TSession cipher;
    const std::optional<QByteArray> key = ExchangeKeys();
    if (!key || !cipher.SelectAlgo(TSession::PacketAes128, *key) || !cipher.EncryptBuf(request.body))
        return Fail(kNoSecurity);
    std::optional<Packet> answer = Exchange(request, kPlainSize, std::nullopt);
    if (!answer)
        return std::nullopt;
    if ((answer->enciphered && !cipher.DecryptBuf(answer->body)) || answer->body.isEmpty())
        return Fail(kNotReceived);
    return answer->body;
}

bool CUserHostClient::Login(const user_credentials& user)
{
    const std::optional<QByteArray> answer = Ask(ByteWriter()
                                                     .U16(kLogin)
                                                     .TerminatedText(user.name, kNameSize)
                                                     .TerminatedText(user.password, kPasswordSize)
                                                     .PadTo(82),
                                                 64);
    if (!answer)
        return false;
    m_status = TextAt(*answer, 46, 16);
    if (ResultOf(*answer) != kAccepted)
        return false;
    AdoptUser(*answer, 12);
    return true;
}

std::optional<QString> CUserHostClient::VerifyAccount(const trade_account& account)
{
    const std::optional<QByteArray> answer = AskAboutAccount(kVerifyAccount, account);
    if (!answer)
        return std::nullopt;
    m_status = RefusalAt(*answer, 21);
    if (ResultOf(*answer) != kAccepted)
        return std::nullopt;
    const QString key = TextAt(*answer, 1, kPasswordSize - 1);
    return key.isEmpty() ? account.account : key;
}

std::optional<QStringList> CUserHostClient::ListAccountUsers(const trade_account& account)
{
    const std::optional<QByteArray> answer = AskAboutAccount(kListAccountUsers, account);
    if (!answer)
        return std::nullopt;
    m_status = RefusalAt(*answer, 272);
    if (ResultOf(*answer) == kRefused)
        return std::nullopt;

    QStringList names;
    const int count = ResultOf(*answer) == kAccountHasNoUser ? 0 : ByteReader(*answer).At(1).U8();
    for (int user = 0; user < std::min(count, kMaxAccountUsers); ++user)
        names << TextAt(*answer, 2 + user * kNameSize, kNameSize - 1);
    names.removeAll(QString());
    return names;
}

std::optional<QString> CUserHostClient::SelectUser(const QString& name)
{
    const auto answer = Ask(ByteWriter().U16(kSelectUser).TerminatedText(name, kNameSize - 1).PadTo(95), 124);
    if (!answer)
        return std::nullopt;
    m_status = RefusalAt(*answer, 66);
    if (ResultOf(*answer) != kAccepted)
        return std::nullopt;
    AdoptUser(*answer, 32);
    return TextAt(*answer, 12, kPasswordSize - 1);
}

CUserHostClient::Registration CUserHostClient::RegisterUser(RegistrationWay way, const QString& branch,
                                                            const QString& accountKey, const user_credentials& user,
                                                            bool replace)
{
    ByteWriter body;
    body.U16(kRegisterUser).U16(uint16_t(way)).TerminatedText(user.name, kNameSize - 1).U8(0);
    body.TerminatedText(user.password, kPasswordSize).TerminatedText(branch, kBranchSize);
    body.TerminatedText(accountKey, kPasswordSize).U8(replace).PadTo(116);
    const std::optional<QByteArray> answer = Ask(body, kVerdictSize);
    if (!answer)
        return Registration::Failed;
    m_status = RefusalAt(*answer, 1);
    switch (ResultOf(*answer)) {
    case kAccepted: return Registration::Done;
    case kAccountHasUser: return Registration::AccountHasUser;
    default: return Registration::Failed;
    }
}

bool CUserHostClient::ChangePassword(const user_credentials& user, const QString& newPassword)
{
    return ChangeUser(false, user, newPassword);
}

bool CUserHostClient::DeleteUser(const user_credentials& user)
{
    return ChangeUser(true, user, {});
}

bool CUserHostClient::ChangeUser(bool remove, const user_credentials& user, const QString& newPassword)
{
    ByteWriter body;
    body.U16(kChangeUser).TerminatedText(user.name, kNameSize).U32(remove).U32(!remove);
    body.TerminatedText(user.password, kPasswordSize).TerminatedText(newPassword, kPasswordSize).PadTo(180);
    const std::optional<QByteArray> answer = Ask(body, kVerdictSize);
    if (answer)
        m_status = RefusalAt(*answer, 1);
    return answer && ResultOf(*answer) == kAccepted;
}
