#include "terminal/core/settings/block_list.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"

void LoadBlockList()
{
    g_userBlocks = ReadLeadingRecords<block_cfg_entry>(UserPath("block.cfg"), kMaxUserBlocks);
}

bool SaveBlockList()
{
    const bool saved = SaveRecords(UserPath("block.cfg"), g_userBlocks);
    if (!saved)
        ShowMessageBox("不能将板块配置文件存盘!\n" + FileErrorText(), PromptIcon::Warning);
    return saved;
}
