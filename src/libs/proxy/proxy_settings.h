// The proxy and the relay ("绿色通道") through which both programs may reach their servers, and their files.
#pragma once

#include "platform/profile.h"

#include <QString>

#include <vector>

// The values are those of SockType in usercomm.ini.
enum class ProxyKind { Socks4 = 0, Socks5 = 1, Http = 2 };

struct host_address {
    QString host; // a name or a dotted address
    uint16_t port = 0;
};

struct relay_host {
    static constexpr uint16_t kDefaultPort = 443;

    QString description;
    QString address;
    uint16_t port = kDefaultPort;

    bool operator==(const relay_host&) const = default;
};

struct proxy_settings {
    static constexpr int kMaxTextWidth = 99; // of address, user and password

    bool hasProxy = false;
    ProxyKind kind = ProxyKind::Http;
    QString address;
    uint16_t port = 80;
    QString user;
    QString password;

    bool relaysOffered = false; // by the installation
    bool useRelay = false;
    std::vector<relay_host> relays;
    int primaryRelay = 0;

    // The chosen relay; one without an address when the list is empty.
    host_address Relay() const;

    bool operator==(const proxy_settings&) const = default;
};

// [KQVPROXY] of connect.cfg or of a downloaded host list: at most ten.
std::vector<relay_host> ReadRelayHosts(const Profile& hosts);
void WriteRelayHosts(Profile& hosts, const std::vector<relay_host>& relays);

// The relays come from connect.cfg, the user's choices from usercomm.ini of the user directory.
proxy_settings LoadProxySettings(const Profile& connectCfg, const QString& userDirectory);
// Writes usercomm.ini, with the password protected. The relay choice is written only where relays are offered.
bool SaveProxySettings(const proxy_settings& settings, const QString& userDirectory);
// Starts a user who has no usercomm.ini yet with the installation's proxy defaults, when it has any.
void CopyProxySettings(const Profile& connectCfg, const QString& userDirectory);
