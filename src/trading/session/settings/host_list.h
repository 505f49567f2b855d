// The trading centres of connect.cfg, and the way to reach them.
#pragma once

#include "libs/proxy/proxy_settings.h"

#include <QString>

#include <optional>
#include <vector>

struct trade_host {
    static constexpr uint16_t kDefaultPort = 7708;
    static constexpr int kMaxTextWidth = 49;

    QString name;
    QString address;
    uint16_t port = kDefaultPort;
};

struct trade_host_list {
    static constexpr int kMaxHosts = 150;

    std::vector<trade_host> hosts;
    // At first PrimaryHost; a login moves it to the centre that works.
    int current = 0;

    struct search_result {
        uint16_t branchNo;
        int host;
    };
    std::optional<search_result> lastSearch;

    int Count() const { return int(hosts.size()); }
    // Null when the list is empty.
    const trade_host* Current() const { return current >= 0 && current < Count() ? &hosts[current] : nullptr; }
};

inline trade_host_list g_tradeHosts;
inline proxy_settings g_tradeProxy;

// Fills both.
void ReadHostList(const QString& connectCfgPath);
// Writes the list to connect.cfg and takes it over. False, with nothing changed, when the file cannot be written.
bool SaveHostList(const std::vector<trade_host>& hosts);
// Of connect.cfg as it is now, within the list.
int ReadPrimaryHost();
bool SavePrimaryHost(int index);
