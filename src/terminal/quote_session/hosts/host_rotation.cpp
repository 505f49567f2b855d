#include "terminal/quote_session/hosts/host_rotation.h"

#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/login/connect_config.h"

#include <QRandomGenerator>

#include <set>

namespace {

// Remembers its draws for the whole run.
std::optional<int> NextAtRandom()
{
    static std::multiset<int> tried;
    const int current = g_quoteHosts.primary;
    if (std::ssize(tried) >= g_quoteHosts.Count())
        return std::nullopt;
    if (!tried.contains(current))
        tried.insert(current);

    std::vector<int> untried;
    for (int host = 0; host < g_quoteHosts.Count(); ++host)
        if (!tried.contains(host))
            untried.push_back(host);
    return *tried.insert(untried.empty() ? current : untried[QRandomGenerator::global()->bounded(int(untried.size()))]);
}

bool UserAgreesTo(const host_entry& host)
{
    return !g_connectConfig.hintSwitch || g_settings.nlb ||
           ShowMessageBox("是否尝试连接另一行情主站:\n" + host.name, PromptIcon::Question, PromptButtons::OkCancel) ==
               Button::Ok;
}

} // namespace

QString BackupListPath(const QString& hostAddress)
{
    return UserPath("tmp/" + MakeSafeFileName(hostAddress + ".ini"));
}

CHostRotation::Target CHostRotation::TakeTarget()
{
    const host_entry host = g_quoteHosts.Primary();
    if (m_backupsOf != g_quoteHosts.primary) {
        m_backupsOf = g_quoteHosts.primary;
        m_backups = ReadHostList(Profile(BackupListPath(host.address)), HostKind::Quote);
        m_backup = -1;
    }
    return m_backup < 0 ? Target{host.Address(), false} : Target{m_backups.hosts[m_backup].Address(), true};
}

bool CHostRotation::Advance()
{
    if (m_retries < g_connectConfig.reConnectNum) {
        ++m_retries;
        return true;
    }
    if (AdvanceToBackup())
        return true;
    if (g_quoteHosts.Count() < 2)
        return false;

    const std::optional<int> next = g_connectConfig.randSwitch == 1 ? NextAtRandom() : NextInTurn();
    if (!next || !UserAgreesTo(g_quoteHosts.hosts[*next]))
        return false;
    m_firstSwitchedTo = m_firstSwitchedTo.value_or(*next);
    g_quoteHosts.primary = *next;
    return true;
}

bool CHostRotation::AdvanceToBackup()
{
    if (m_backupsOf == g_quoteHosts.primary && ++m_backup < m_backups.Count())
        return true;
    m_backupsOf.reset();
    return false;
}

std::optional<int> CHostRotation::NextInTurn() const
{
    const int next = (g_quoteHosts.primary + 1) % g_quoteHosts.Count();
    return next == m_firstSwitchedTo ? std::nullopt : std::optional(next);
}
