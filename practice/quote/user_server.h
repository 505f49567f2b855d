// The practice user server: registered users, their passwords, and the trading accounts to which they are tied.
#pragma once

#include "practice/net/tcp_server.h"

#include <QHash>

#include <functional>
#include <map>

namespace practice {

class UserServer : public TcpServer {
public:
    struct User {
        QString password;
        QString account; // empty when tied to none
        int level = 1;
        int kind = 0;
    };

    UserServer();

    // Decides whether a trading password proves an account. Until one is set, none does.
    using AccountCheck = std::function<bool(const QString& account, const QString& password)>;
    void SetAccountCheck(AccountCheck check) { m_checkAccount = std::move(check); }

    // By name. Tests add users here and look at what was registered.
    std::map<QString, User>& Users() { return m_users; }

private:
    qsizetype BodySize(ByteReader header) const override;
    void Serve(Connection& connection, const QByteArray& header, const QByteArray& body) override;

    QByteArray LogIn(ByteReader request);
    QByteArray VerifyAccount(ByteReader request);
    QByteArray ListAccountUsers(ByteReader request);
    QByteArray SelectUser(ByteReader request);
    QByteArray Register(ByteReader request);
    QByteArray ChangeUser(ByteReader request);

    // The key that stands for the request's account from now on; empty when its password is wrong.
    QString ProveAccount(ByteReader request);
    User* Authenticate(const QString& name, const QString& password);
    QStringList UsersOf(const QString& account) const;

    AccountCheck m_checkAccount;
    std::map<QString, User> m_users;
    QHash<QString, QString> m_accountOfKey;
};

} // namespace practice
