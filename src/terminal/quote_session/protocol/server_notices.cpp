#include "terminal/quote_session/protocol/server_notices.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"

namespace {

QString UpgradeFlagPath()
{
    return UserPath("tmp/needautoup.dat");
}

} // namespace

std::optional<upgrade_notice> ReadUpgradeFlag()
{
    return ReadRecord<upgrade_notice>(UpgradeFlagPath());
}

void SaveUpgradeFlag(const upgrade_notice& notice)
{
    SaveFileIfChanged(UpgradeFlagPath(), BytesOf(notice));
}

void SaveUrgentNotice(const std::optional<urgent_notice_record>& notice)
{
    const bool saved = SaveFileIfChanged(UserPath("tmp/urgent.dat"), notice ? BytesOf(*notice) : QByteArrayView());
    g_urgentNoticeTitle = saved && notice ? notice->title.Text() : QString();
}
