#include "practice/quote/user_server.h"

#include "libs/crypto/rsa.h"
#include "libs/crypto/session_cipher.h"
#include "platform/user_store.h"
#include "practice/quote/packet_server.h"

namespace practice {

namespace {

enum Code {
    PublicKey = 8,
    SessionKey = 9,
    Login = 9000,
    Verification = 9009,
    Selection = 9011,
    Registration = 9020,
    Change = 9021,
    AccountUsers = 9030,
};

enum Result : int8_t { AccountHasUser = -4, Refused = 0, Accepted = 1, AccountHasNoUser = 2 };

constexpr uint8_t kEnciphered = 0x20;
constexpr int kAutomaticRegistration = 0;
constexpr int kUsersPerAccount = 5;
constexpr qsizetype kNameSize = 50;
constexpr qsizetype kPasswordSize = 20;
constexpr qsizetype kRefusalSize = 58;

constexpr const char* kWrongAccount = "交易帐号或交易密码错误!";
constexpr const char* kWrongUser = "用户名或密码错误"; // just fits the login's short field
constexpr const char* kUserText = "模拟用户";

struct Keys {
    rsa_public_key clientKey;
    TSession cipher;
};

QByteArray Verdict(Result result, const QString& refusal = {})
{
    return ByteWriter().I8(result).TerminatedText(refusal, kRefusalSize).Take();
}

QByteArray NewSessionKey(Keys& keys)
{
    const QByteArray key = RandomBytes(16);
    keys.cipher.SelectAlgo(TSession::PacketAes128, key);
    return TRsa::RSAPublicBuf(key, keys.clientKey).value_or(QByteArray());
}

} // namespace

UserServer::UserServer() : TcpServer(PacketServer::kRequestHeaderSize, PacketServer::kAnswerHeaderSize) {}

qsizetype UserServer::BodySize(ByteReader header) const
{
    return header.At(6).U16();
}

void UserServer::Serve(Connection& connection, const QByteArray& header, const QByteArray& body)
{
    Keys& keys = connection.State<Keys>();
    const bool enciphered = ByteReader(header).U8() & kEnciphered;
    QByteArray plain = body;
    if (enciphered && !keys.cipher.DecryptBuf(plain))
        return connection.Close();
    const ByteReader request(plain);
    const int code = request.At(0).U16();
    Record({code, plain, header});

    QByteArray answer;
    switch (code) {
    case PublicKey:
        keys.clientKey = request.At(2).Read<rsa_public_key>();
        answer.fill(0, sizeof(rsa_public_key)); // no client enciphers with the server's
        break;
    case SessionKey: answer = NewSessionKey(keys); break;
    case Login: answer = LogIn(request); break;
    case Verification: answer = enciphered ? VerifyAccount(request) : QByteArray(); break;
    case AccountUsers: answer = enciphered ? ListAccountUsers(request) : QByteArray(); break;
    case Selection: answer = SelectUser(request); break;
    case Registration: answer = Register(request); break;
    case Change: answer = ChangeUser(request); break;
    }

    const qsizetype plainSize = answer.size();
    if (answer.isEmpty() || (enciphered && !keys.cipher.EncryptBuf(answer)))
        return connection.Close();
    Reply(connection, code,
          ByteWriter()
              .PadTo(4)
              .U8(enciphered ? kEnciphered : 0)
              .PadTo(12)
              .U16(answer.size())
              .U16(plainSize)
              .Bytes(answer)
              .Take());
}

QByteArray UserServer::LogIn(ByteReader request)
{
    ByteWriter out;
    if (const User* user = Authenticate(request.At(2).Text(kNameSize), request.At(52).Text(kPasswordSize)))
        out.I8(Accepted).TerminatedText(kUserText, 11).U8(user->level).U8(user->kind);
    else
        out.I8(Refused).PadTo(46).Text(kWrongUser, 16);
    return out.PadTo(64).Take();
}

QByteArray UserServer::VerifyAccount(ByteReader request)
{
    const QString key = ProveAccount(request);
    ByteWriter out;
    out.I8(key.isEmpty() ? Refused : Accepted).TerminatedText(key, kPasswordSize);
    return out.TerminatedText(key.isEmpty() ? kWrongAccount : "", kRefusalSize).Take();
}

QByteArray UserServer::ListAccountUsers(ByteReader request)
{
    const QString key = ProveAccount(request);
    const QStringList names = key.isEmpty() ? QStringList() : UsersOf(m_accountOfKey[key]).mid(0, kUsersPerAccount);
    ByteWriter out;
    out.I8(key.isEmpty() ? Refused : names.isEmpty() ? AccountHasNoUser : Accepted).U8(names.size());
    for (const QString& name : names)
        out.TerminatedText(name, kNameSize);
    out.PadTo(252).TerminatedText(key, kPasswordSize);
    return out.TerminatedText(key.isEmpty() ? kWrongAccount : "", kRefusalSize).Take();
}

// The answer holds the user's password, so it is only for a user whose account has been proven.
QByteArray UserServer::SelectUser(ByteReader request)
{
    const auto found = m_users.find(request.At(2).Text(kNameSize));
    ByteWriter out;
    if (found != m_users.end() && m_accountOfKey.values().contains(found->second.account)) {
        const User& user = found->second;
        out.I8(Accepted)
            .TerminatedText(kUserText, 11)
            .TerminatedText(user.password, kPasswordSize)
            .U8(user.level)
            .U8(user.kind);
    } else {
        out.I8(Refused).PadTo(66).TerminatedText("该用户不属于已验证的交易帐号!", kRefusalSize);
    }
    return out.PadTo(124).Take();
}

QByteArray UserServer::Register(ByteReader request)
{
    const QString account = m_accountOfKey.value(request.At(86).Text(kPasswordSize));
    const bool automatic = request.At(2).U16() == kAutomaticRegistration;
    const QString name = automatic ? account : request.At(4).Text(kNameSize);
    const QString password = automatic ? QString(RandomBytes(4).toHex()) : request.At(54).Text(kPasswordSize);
    const QStringList tied = UsersOf(account);

    if (account.isEmpty())
        return Verdict(Refused, "请先验证交易帐号!");
    if (name.isEmpty() || password.isEmpty())
        return Verdict(Refused, "用户名和密码不能为空!");
    if (m_users.contains(name) && !tied.contains(name))
        return Verdict(Refused, "该用户名已被注册!");
    if (!tied.isEmpty() && request.At(106).U8() != 1)
        return Verdict(AccountHasUser, "该交易帐号已经注册了用户!");
    for (const QString& replaced : tied)
        m_users.erase(replaced);
    m_users[name] = {password, account};
    return Verdict(Accepted);
}

QByteArray UserServer::ChangeUser(ByteReader request)
{
    const QString name = request.At(2).Text(kNameSize);
    const QString newPassword = request.At(80).Text(kPasswordSize);
    User* user = Authenticate(name, request.At(60).Text(kPasswordSize));
    if (!user)
        return Verdict(Refused, kWrongUser);
    if (request.At(52).I32() == 1)
        m_users.erase(name);
    else if (newPassword.isEmpty())
        return Verdict(Refused, "新密码不能为空!");
    else
        user->password = newPassword;
    return Verdict(Accepted);
}

QString UserServer::ProveAccount(ByteReader request)
{
    const QString account = request.At(18).Text(kPasswordSize);
    if (account.isEmpty() || !m_checkAccount || !m_checkAccount(account, request.At(38).Text(kPasswordSize)))
        return {};
    QString key = RandomBytes(8).toHex();
    m_accountOfKey[key] = account;
    return key;
}

UserServer::User* UserServer::Authenticate(const QString& name, const QString& password)
{
    const auto found = m_users.find(name);
    return found != m_users.end() && found->second.password == password ? &found->second : nullptr;
}

QStringList UserServer::UsersOf(const QString& account) const
{
    QStringList names;
    for (const auto& [name, user] : m_users) {
        if (user.account == account)
            names << name;
    }
    return names;
}

} // namespace practice
