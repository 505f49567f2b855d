#include "terminal/sectors/sector_editing.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "platform/paths.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/settings/grid_tabs.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/view_registry.h"

#include <functional>

namespace {

bool Refuse(const QString& reason)
{
    ShowMessageBox(reason);
    return false;
}

// What failed, then in which sector, as the lists name it, and why.
bool RefuseFor(const char* failure, const QString& caption, const QString& why)
{
    return Refuse(Format("%s\n板块\"%s\": %s", failure, caption, why));
}

// The first problem of the two names.
QString ProblemOf(const SectorNames& names)
{
    const QString problem = NameProblem(names.name);
    return problem.isEmpty() ? ShortNameProblem(names.shortName) : problem;
}

bool IsNameTaken(const QString& name, std::optional<BlockId> except, NameCheck check)
{
    QStringList taken = SectorCaptions();
    if (except)
        taken.removeAt(except->Number());
    if (check == NameCheck::AllSectors) {
        taken << RegionNames() << IndustryNames();
        for (const ConceptSector& sector : g_conceptSectors)
            taken << sector.name;
    }
    return taken.contains(name);
}

// In any case, as file names are matched.
bool IsShortNameTaken(const QString& shortName, std::optional<BlockId> except)
{
    for (int number = 0; number < int(SectorCaptions().size()); ++number) {
        const BlockId block = BlockId::FromNumber(number);
        if (block != except && GetBlockFileName(block).compare(shortName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void SetNames(block_cfg_entry& entry, const SectorNames& names)
{
    entry.name = names.name;
    entry.shortName = names.shortName;
}

bool CopyWholeFile(const QString& from, const QString& to)
{
    const auto bytes = ReadFile(from);
    return bytes && SaveFile(to, *bytes);
}

// The list in memory goes to block.cfg; when it cannot, `undo` puts the memory back as the file still has it.
bool SaveSectorList(const std::function<void()>& undo)
{
    if (SaveBlockList())
        return true;
    undo();
    return false;
}

void PublishSectorList()
{
    g_viewRegistry.SendToAll(UM_GRID_TABS_CHANGED);
    emit FrameEvents::Instance().SectorListChanged();
}

} // namespace

QString NameProblem(const QString& name)
{
    if (GbkWidth(name) <= kMaxBlockNameLength)
        return {};
    return Format("板块名称\"%s\"太长:最多%d个汉字或%d个字母", name, kMaxBlockNameLength / 2, kMaxBlockNameLength);
}

QString ShortNameProblem(const QString& shortName)
{
    if (BlockFilePath(shortName).isEmpty())
        return UnusableFileNameText(shortName);
    if (shortName.startsWith(u'.'))
        return Format("板块简称\"%s\"不能用作存盘名:不能以\".\"开头,否则板块文件是隐藏的", shortName);
    return {};
}

QStringList SectorCaptions()
{
    QStringList captions;
    for (int number = 0; number < BlockId::User(int(g_userBlocks.size())).Number(); ++number)
        captions << GetBlockCaption(BlockId::FromNumber(number));
    return captions;
}

SectorNames NamesOfSector(BlockId block)
{
    return {GetBlockCaption(block), GetBlockFileName(block)};
}

std::optional<BlockId> CreateSector(const SectorNames& names, NameCheck check)
{
    const QString path = BlockFilePath(names.shortName);
    if (const QString problem = ProblemOf(names); !problem.isEmpty()) {
        Refuse(problem);
    } else if (IsNameTaken(names.name, {}, check)) {
        Refuse("存在同名的板块,不能新建！");
    } else if (IsShortNameTaken(names.shortName, {})) {
        Refuse(check == NameCheck::AllSectors ? "存在同名的板块简称,不能新建！"
                                              : "存在同名的板块简称,不能新建!请更换板块简称!");
    } else if (!SaveFile(path, {})) {
        RefuseFor("不能创建板块文件!", names.name, FileErrorText());
    } else {
        SetNames(g_userBlocks.emplace_back(), names);
        if (!SaveSectorList([&] {
                g_userBlocks.pop_back();
                RemoveFile(path);
            }))
            return std::nullopt;
        PublishSectorList();
        return BlockId::User(int(g_userBlocks.size()) - 1);
    }
    return std::nullopt;
}

bool RenameSector(BlockId block, const SectorNames& names, NameCheck check)
{
    if (const QString problem = ProblemOf(names); !problem.isEmpty())
        return Refuse(problem);
    if (IsNameTaken(names.name, block, check))
        return Refuse("存在同名的板块,不能改名！");
    if (IsShortNameTaken(names.shortName, block))
        return Refuse("存在同名的板块简称,不能改名！");
    // The members are copied, and the old file goes only once the list names the new one: a crash or a failure in
    // between must leave the list naming a file that holds them.
    const QString from = ResolvePath(BlockFilePath(GetBlockFileName(block)));
    const QString to = BlockFilePath(names.shortName);
    const bool moves = FileExists(from) && ResolvePath(to) != from;
    if (moves && !CopyWholeFile(from, to))
        return RefuseFor("板块改名错误!", GetBlockCaption(block), FileErrorText());

    block_cfg_entry& entry = g_userBlocks[block.UserIndex()];
    const block_cfg_entry before = entry;
    SetNames(entry, names);
    if (!SaveSectorList([&] {
            entry = before;
            if (moves)
                RemoveFile(to);
        }))
        return false;
    // The tabs on disk bind the sector by its old name, so the list takes that name back; only when the list cannot
    // be put back does the rename stand, its files whole, under tabs that still open it by number.
    if (!RenameBlockTab(block.UserIndex(), names.name)) {
        ShowMessageBox(kGridTabsNotSaved + ("\n" + FileErrorText()));
        entry = before;
        if (SaveBlockList()) {
            if (moves)
                RemoveFile(to);
            return false;
        }
        SetNames(entry, names);
    }
    PublishSectorList();
    if (moves)
        RemoveFile(from);
    return true;
}

// The list forgets the sector before its file goes, so that no step leaves the list naming a file that is gone.
bool DeleteSector(BlockId block)
{
    const QString path = BlockFilePath(GetBlockFileName(block));
    const QString caption = GetBlockCaption(block);
    const auto at = g_userBlocks.begin() + block.UserIndex();
    const block_cfg_entry entry = *at;
    const auto restore = [&] { g_userBlocks.insert(g_userBlocks.begin() + block.UserIndex(), entry); };
    g_userBlocks.erase(at);
    if (!SaveSectorList(restore))
        return false;
    // The tabs on disk bind sectors by number, so they follow before the file goes; when they cannot, the sector
    // comes back, unless the list cannot take it back.
    if (!RelinkBlockTabs()) {
        ShowMessageBox(kGridTabsNotSaved + ("\n" + FileErrorText()));
        restore();
        if (SaveBlockList())
            return false;
        g_userBlocks.erase(g_userBlocks.begin() + block.UserIndex());
    }
    if (FileExists(path) && !RemoveFile(path)) {
        const QString problem = FileErrorText();
        restore();
        SaveBlockList();
        RelinkBlockTabs();
        return RefuseFor("板块删除错误!", caption, problem);
    }
    PublishSectorList();
    AnnounceSectorContents();
    return true;
}

void AnnounceSectorContents()
{
    g_blockContentsChanged = true;
    PostMsg(g_viewRegistry.ActiveView(), UM_BLOCK_CONTENTS_CHANGED);
}
