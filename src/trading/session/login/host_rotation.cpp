#include "trading/session/login/host_rotation.h"

#include "trading/session/environment.h"
#include "trading/session/settings/host_list.h"
#include "trading/session/settings/trade_settings.h"

namespace {

std::optional<int> SearchedHost(uint16_t branchNo)
{
    const auto& found = g_tradeHosts.lastSearch;
    const bool serves =
        g_connectOptions.searchAtLogin && found && found->branchNo == branchNo && found->host < g_tradeHosts.Count();
    return serves ? std::optional(found->host) : std::nullopt;
}

} // namespace

void HostRotation::StartAt(int host)
{
    g_tradeHosts.current = m_first = m_place = host;
}

void HostRotation::Visit(int host)
{
    g_tradeHosts.current = host;
}

std::optional<int> HostRotation::NextHost() const
{
    if (m_first >= g_tradeHosts.Count())
        return std::nullopt;
    const int next = (m_place + 1) % g_tradeHosts.Count();
    return next == m_first ? std::nullopt : std::optional(next);
}

void HostRotation::MoveTo(int host)
{
    g_tradeHosts.current = m_place = host;
}

bool SetSearchAtLogin(bool on)
{
    g_connectOptions.searchAtLogin = on;
    Profile file(SysCommPath());
    file.SetInt("Other", "WT_AutoNLB", on);
    return file.Save();
}

bool IsHostSearchDue(uint16_t branchNo)
{
    return g_connectOptions.searchAtLogin && g_tradeHosts.Count() > 1 && !SearchedHost(branchNo);
}

void RememberHostSearch(uint16_t branchNo, int host)
{
    g_tradeHosts.lastSearch = {branchNo, host};
    // A user who can search by hand gets the automatic search only once.
    if (g_connectOptions.manualSearch)
        SetSearchAtLogin(false);
}

int FirstHostFor(uint16_t branchNo)
{
    return SearchedHost(branchNo).value_or(ReadPrimaryHost());
}

namespace {

bool silentSearchDone = false;

} // namespace

bool IsSilentSearchDue()
{
    return g_connectOptions.searchAtLogin && g_tradeHosts.Count() > 1 && !silentSearchDone;
}

void NoteSilentSearch()
{
    silentSearchDone = true;
}
