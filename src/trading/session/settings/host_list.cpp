#include "trading/session/settings/host_list.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "trading/session/environment.h"

namespace {

constexpr char kSection[] = "WTHOST";
constexpr int kMaxTextWidth = trade_host::kMaxTextWidth;

int PrimaryHostOf(const Profile& file)
{
    return std::clamp(file.Int(kSection, "PrimaryHost"), 0, std::max(g_tradeHosts.Count() - 1, 0));
}

} // namespace

void ReadHostList(const QString& connectCfgPath)
{
    const Profile file(connectCfgPath);
    g_tradeHosts.hosts.clear();
    for (int n = 1; n <= std::min(file.Int(kSection, "HostNum"), trade_host_list::kMaxHosts); ++n)
        g_tradeHosts.hosts.push_back({LeftGbk(file.Text(kSection, Format("HostName%02d", n)), kMaxTextWidth),
                                      LeftGbk(file.Text(kSection, Format("IPAddress%02d", n)), kMaxTextWidth),
                                      uint16_t(file.Int(kSection, Format("Port%02d", n), trade_host::kDefaultPort))});
    g_tradeHosts.current = PrimaryHostOf(file);
    g_tradeProxy = LoadProxySettings(file, g_tradeUserDir);
}

bool SaveHostList(const std::vector<trade_host>& hosts)
{
    Profile file(g_connectCfgPath);
    file.SetInt(kSection, "HostNum", int(hosts.size()));
    for (size_t n = 1; n <= std::max(hosts.size(), g_tradeHosts.hosts.size()); ++n) {
        const bool listed = n <= hosts.size();
        file.SetText(kSection, Format("HostName%02d", n), listed ? hosts[n - 1].name : "");
        file.SetText(kSection, Format("IPAddress%02d", n), listed ? hosts[n - 1].address : "");
        file.SetText(kSection, Format("Port%02d", n), listed ? QString::number(hosts[n - 1].port) : "");
    }
    if (!file.Save())
        return false;
    g_tradeHosts = {.hosts = hosts};
    g_tradeHosts.current = PrimaryHostOf(file);
    return true;
}

int ReadPrimaryHost()
{
    return PrimaryHostOf(Profile(g_connectCfgPath));
}

bool SavePrimaryHost(int index)
{
    Profile file(g_connectCfgPath);
    file.SetInt(kSection, "PrimaryHost", index);
    return file.Save();
}
