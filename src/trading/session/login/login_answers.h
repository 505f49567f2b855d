// Reads the answers of the login handshake into the account. Nothing here shows anything or touches a socket.
#pragma once

#include "trading/session/login/login_requests.h"
#include "trading/session/trade_answer.h"

#include <optional>

// Why the login cannot go on, for the user; nothing when it can.
using LoginProblem = std::optional<QString>;

// The parts of the server information that matter only while logging in.
struct server_info {
    cipher_parameters cipher;
    key_request_form keyRequest;
    bool testSystem = false;
    bool singleAccountOnly = false;
    std::optional<trade_notice> callboard;
};

// Nothing when the answer is damaged.
std::optional<server_info> ParseServerInfo(QByteArray body, trade_account& account);

enum class Dictionaries { Keep, Trading, TradingAndSecurity };
// Installs the session key.
LoginProblem ParseSessionAnswer(QByteArray body, trade_account& account, CSessionCrypto& crypto, Dictionaries import);

// The first two take a record that reports success.
LoginProblem ParseLoginAnswer(const CWtCommon& record, trade_account& account);
void ParseSecurityInfo(const CWtCommon& record, security_state& security);
// Leaves the remote settings among the account's caches, and the urgent notice in g_urgentNotice.
LoginProblem ParseLoginInfo(const QByteArray& body, trade_account& account);

inline constexpr char kDamagedAnswerText[] = "交易中心的应答数据有误!";
