#include "terminal/core/watch/server_warnings.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"

namespace {

constexpr char kSection[] = "WARNFLAG";

Profile OpenFlags()
{
    return Profile(UserPath("srvwarn.dat"));
}

QString KeyOf(const srv_warn_condition& condition)
{
    return Format("%d#%s", condition.number, condition.shortName);
}

} // namespace

void ReadServerWarnFlags()
{
    const Profile flags = OpenFlags();
    for (srv_warn_condition& condition : g_srvWarnConditions)
        condition.enabled = flags.Int(kSection, KeyOf(condition), condition.enabled) != 0;
}

bool SaveServerWarnFlags()
{
    Profile flags = OpenFlags();
    for (const srv_warn_condition& condition : g_srvWarnConditions)
        if (IsOffered(condition))
            flags.SetInt(kSection, KeyOf(condition), condition.enabled);
    return flags.Save();
}
