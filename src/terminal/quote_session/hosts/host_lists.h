// The servers that connect.cfg names, and that a downloaded host list may replace.
#pragma once

#include "libs/proxy/proxy_settings.h"

#include <vector>

enum class HostKind { Quote, Information, Trading, Ds };

struct host_entry {
    QString name;
    QString address;
    uint16_t port = 0;

    host_address Address() const { return {address, port}; }
    bool operator==(const host_entry&) const = default;
};

struct host_list {
    static constexpr int kMaxHosts = 150;

    std::vector<host_entry> hosts;
    int primary = 0; // in the terminal's own lists, the current host

    int Count() const { return int(hosts.size()); }
    // One without an address when the list is empty.
    host_entry Primary() const { return size_t(primary) < hosts.size() ? hosts[primary] : host_entry(); }
};

// The connect dialog reads them when it opens.
inline host_list g_quoteHosts;
inline host_list g_infoHosts;
inline host_list g_tradeHosts;
inline host_list g_dsHosts;
// The user has picked the current quote host in the speed test, so the next login does not look for the fastest.
inline bool g_quoteHostPicked = false;

// Section [UserHost]: how a trading account is verified.
struct verification_settings {
    bool remoteVerify = false;
    int reVerifySpan = 80; // days
    bool denyInfo = false;
};

uint16_t DefaultPort(HostKind kind);

host_list ReadHostList(const Profile& file, HostKind kind);
// An empty list writes nothing. The keys of hosts beyond the new count stay in the file.
void WriteHostList(Profile& file, HostKind kind, const host_list& list);
void WritePrimaryHost(Profile& file, HostKind kind, int primary);

verification_settings ReadVerificationSettings(const Profile& file);

// Takes over every list that `from` has, with its relays and verification settings. The user's choice of host stays.
void CopyHostLists(const Profile& from, Profile& to);
