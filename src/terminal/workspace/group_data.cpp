#include "terminal/workspace/group_data.h"

#include "platform/files.h"
#include "platform/format.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/files/file_cipher.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/workspace/access_gates.h"
#include "terminal/workspace/commands.h"

#include <QScopedValueRollback>

bool PrepareGroupData(bool explain)
{
    if (!CheckTradeRight(g_userLevel, g_groupDataLevel, explain))
        return false;
    if (g_settings.showFySwitch && !g_packagesUpdated && !g_connectConfig.debugMode) {
        const QScopedValueRollback asking(g_updateAskedByGroups, true);
        g_commands.Run(CMD_UPDATE_PACKAGES);
    }
    return true;
}

std::vector<GroupSection> ReadGroupSections(const user_group& group)
{
    const char* name = group.type == user_group::kTextType ? "vora%02d.tat" : "vora%02d.dat";
    std::optional<QByteArray> bytes = ReadFile(HqCachePath(Format(name, group.number)));
    if (bytes && group.encrypted) {
        bytes = CFileCipher::DecryptBuffer(*bytes, g_dataFileKeys.stockGroups);
        if (!bytes)
            ShowMessageBox("数据处理失败");
    }

    std::vector<GroupSection> sections;
    for (int number = 1; const QString& line : SplitLines(bytes.value_or(QByteArray()))) {
        ++number;
        if (line.startsWith("#$#")) {
            sections.push_back({number, {}});
            // A text may begin on the line of its marker.
            if (group.type == user_group::kTextType && line.size() > 3)
                sections.back().lines << line.sliced(3);
        } else if (!sections.empty()) {
            sections.back().lines << line;
        }
    }
    return sections;
}
