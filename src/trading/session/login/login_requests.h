// The requests of the login handshake, and the keep-alive. Each gives false when it could not be sent.
#pragma once

#include "trading/session/trade_session.h"

constexpr uint16_t kKeepAliveKind = 101;
constexpr uint16_t kServerInfoKind = 102;
constexpr uint16_t kSessionKeyKind = 105;
constexpr uint16_t kLoginKind = 106;
constexpr uint16_t kLoginInfoKind = 107;
constexpr uint16_t kSecurityInfoKind = 121;

// What the server information asks of the key request.
struct key_request_form {
    bool securityDictionary = false; // the centre has one, and wants its digest too
    bool longForm = false;
};

// Who the customer is, for a login that also opens online trading for the account.
struct online_opening {
    QString name;
    QString identityNumber;
    QString phone;
    QString mobile;
    QString email;
    QString shenzhenHolder;
    QString shanghaiHolder;
};

bool RequestServerInfo(CTradeSession& session);
bool RequestSessionKey(CTradeSession& session, key_request_form form);
bool RequestLogin(CTradeSession& session, const std::optional<online_opening>& opening);
// `certificate` is empty but in that mode.
bool RequestSecurityInfo(CTradeSession& session, SecurityMode mode, const QByteArray& certificate);
bool RequestLoginInfo(CTradeSession& session);
bool RequestAccountInfo(CTradeSession& session);
// The session sends one by itself every 40 seconds.
bool SendKeepAlive(CTradeSession& session);
