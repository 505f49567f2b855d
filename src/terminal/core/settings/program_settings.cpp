#include "terminal/core/settings/program_settings.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/sessions.h"

#include <algorithm>

namespace {

constexpr int kMaxConfiguredMenuEntries = 17;
constexpr int kMaxMenuTextLength = 255;
constexpr int kFolderTypes[] = {118, 120, 124};

constexpr qsizetype kUrgentNoticeSize = 2175;
constexpr qsizetype kUrgentExpiryOffset = 130;

// The keys are the market, then QS (morning), HS (afternoon) or YS (evening), then K (open) or S (close).
void ReadSessions(const Profile& file, const QString& market, SessionTable& sessions)
{
    for (int index = 0; const char* part : {"QS", "HS", "YS"}) {
        TradeSession& session = sessions[index++];
        session = {int16_t(file.Int("TIME", market + part + "K", session.open)),
                   int16_t(file.Int("TIME", market + part + "S", session.close))};
    }
    sessions[3] = {sessions[2].close, sessions[2].close};
}

info_menu_entry ReadMenuEntry(const Profile& file, int number)
{
    const auto text = [&](const char* key) {
        return LeftGbk(file.Text("XXMCFG", Format(key, number)), kMaxMenuTextLength);
    };
    info_menu_entry entry{text("MENUNAME%d"), file.Int("XXMCFG", Format("TYPE%d", number)),
                          file.Int("XXMCFG", Format("TITLEROW%d", number)), text("PATH%d")};
    const bool isFolder = std::ranges::count(kFolderTypes, entry.type) > 0;
    if (isFolder && !entry.path.endsWith('\\') && !entry.path.endsWith('/'))
        entry.path += '\\';
    return entry;
}

std::vector<info_menu_entry> ReadInfoMenu(const Profile& file)
{
    std::vector<info_menu_entry> menu;
    const int count = std::min(file.Int("XXMCFG", "XXMNUM"), kMaxConfiguredMenuEntries);
    for (int number = 1; number <= count; ++number)
        menu.push_back(ReadMenuEntry(file, number));
    menu.push_back({"紧急通告", info_menu_entry::kUrgentNoticeType, 0, UserPath("tmp/urgent.dat")});
    return menu;
}

bool IsNoticeCurrent(const QString& path)
{
    const QByteArray notice = ReadFilePart(path, 0, kUrgentNoticeSize).value_or(QByteArray());
    return notice.size() == kUrgentNoticeSize && ByteReader(notice).At(kUrgentExpiryOffset).I32() >= g_today;
}

data_file_keys ReadKeys(const Profile& file)
{
    const data_file_keys usual;
    return {ToGbk(file.Text("Keys", "CapitalChanges", usual.capitalChanges)),
            ToGbk(file.Text("Keys", "ShareReform", usual.shareReform)),
            ToGbk(file.Text("Keys", "StockGroups", usual.stockGroups)),
            ToGbk(file.Text("Keys", "DsLogin", usual.dsLogin))};
}

} // namespace

void LoadProgramSettings()
{
    const Profile file(HomePath("KqvW.Ini"));
    g_dataDir = HomePath("zezevi/");
    ReadSessions(file, "SZ", g_marketSessions[MARKET_SZ]);
    ReadSessions(file, "SH", g_marketSessions[MARKET_SH]);

    g_companyInfoSourceCount = 1;
    for (int number = 1; company_info_source & source : g_companyInfoSources)
        source = {Format("个股资料%d", number++), HomePath("RemoteSZ/"), HomePath("RemoteSH/")};

    g_infoMenu = ReadInfoMenu(file);
    g_urgentNoticeCurrent = IsNoticeCurrent(g_infoMenu.back().path);
    g_dataFileKeys = ReadKeys(file);
    LoadUserSettings();
}
