// The client of the firm's user-management server: logins, trading accounts, registration and passwords.
#pragma once

#include "libs/proxy/route_connector.h"
#include "platform/bytes.h"

#include <QStringList>

#include <functional>
#include <optional>

struct trade_account {
    QString branch;
    int type = 0;
    QString account;
    QString password;
};

struct user_credentials {
    QString name;
    QString password;
};

// The numbers travel.
enum class RegistrationWay { Automatic, NewName, WebName };

// Connects to the servers of g_connectConfig when it has to. A request waits for its answer and lets events through
// meanwhile. After a failure or a refusal, GetStatus() has the text for the user.
class CUserHostClient {
public:
    enum class Registration { Done, AccountHasUser, Failed };

    QString GetStatus() const { return m_status; }
    // Also makes a request that is waiting fail.
    void Close();

    // This and SelectUser also set the user's level and kind, and g_userHostLoggedIn.
    bool Login(const user_credentials& user);
    // The key that stands for the account in RegisterUser.
    std::optional<QString> VerifyAccount(const trade_account& account);
    // Empty for a proven account that has no user.
    std::optional<QStringList> ListAccountUsers(const trade_account& account);
    // One of those users. Gives the text that serves as his password.
    std::optional<QString> SelectUser(const QString& name);
    Registration RegisterUser(RegistrationWay way, const QString& branch, const QString& accountKey,
                              const user_credentials& user, bool replace);
    bool ChangePassword(const user_credentials& user, const QString& newPassword);
    bool DeleteUser(const user_credentials& user);

private:
    struct Packet {
        QByteArray body;
        bool enciphered = false;
    };

    bool ConnectAny();
    bool Connect(const host_address& host);
    bool Await(const std::function<bool()>& condition) const;
    std::optional<QByteArray> Receive(qsizetype size);
    std::optional<Packet> Exchange(const Packet& request, qsizetype plainSize, std::optional<qsizetype> answerSize);
    std::optional<QByteArray> Ask(const ByteWriter& body, qsizetype answerSize);
    std::optional<QByteArray> AskAboutAccount(uint16_t code, const trade_account& account);
    std::optional<QByteArray> ExchangeKeys();
    bool ChangeUser(bool remove, const user_credentials& user, const QString& newPassword);
    std::nullopt_t Fail(const QString& status);

    SocketPtr m_socket;
    QString m_status = "就绪";
    bool m_closed = false; // since the present request began
};
