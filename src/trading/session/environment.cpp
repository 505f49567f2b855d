#include "trading/session/environment.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "trading/session/message_box.h"

#include <QDir>

namespace {

struct edition_files {
    Edition edition;
    const char* brokerConfig;
    const char* resources;
};

constexpr edition_files kStandardFiles{{}, "stdqs.cfg", "res_std"};
constexpr edition_files kEditionFiles[] = {
    {Edition::Yotr, "yotr.cfg", "res_yotr"}, {Edition::Wemb, "wemb.cfg", "res_wemb"},
    {Edition::Birx, "birx.cfg", "res_std"},  {Edition::Fulm, "fulm.cfg", "res_std"},
    {Edition::Qaln, "qaln.cfg", "res_qaln"},
};

const edition_files& FilesOfEdition()
{
    const auto* files = std::ranges::find(kEditionFiles, g_edition, &edition_files::edition);
    return files == std::end(kEditionFiles) ? kStandardFiles : *files;
}

// Parked orders, portfolios and column layouts share the cache folder, but nothing could bring them back.
bool IsUsersOwnFile(const QString& name)
{
    static const QRegularExpression log(R"(^\d{8}\.dat$)");
    if (name.endsWith(".dat", Qt::CaseInsensitive))
        return !log.match(name).hasMatch() && name.compare("remotewt.dat", Qt::CaseInsensitive) != 0;
    return QDir::match({"zdyzht*.ini", "list*.cfg"}, name);
}

void CleanFolder(const QString& folder)
{
    for (const QString& name : ListFiles(folder))
        if (!IsUsersOwnFile(name))
            RemoveFile(folder + name);
}

// What a killed save of the library left behind: in its own folders, among the settings at the top of the user
// folder, and beside connect.cfg, which keeps the host list. A copy that a running program still writes stays.
void RemoveStaleSaves()
{
    for (const QString& folder : {TradeCacheDir(), NoticeDir(), CertificateDir()})
        RemoveStaleStagedFiles(folder);
    RemoveStaleStagedFiles(g_tradeUserDir, FolderDepth::ThisOnly);
    if (!g_connectCfgPath.isEmpty())
        RemoveStaleStagedFiles(QFileInfo(ResolvePath(g_connectCfgPath)).path(), FolderDepth::ThisOnly);
}

void PrepareUserFolders()
{
    for (const QString& folder : {TradeCacheDir(), NoticeDir(), CertificateDir()})
        EnsureDirectory(folder);
    RemoveStaleSaves();
    if (Clock::Now().date().dayOfWeek() >= Qt::Saturday) {
        CleanFolder(TradeCacheDir());
        CleanFolder(NoticeDir());
    }
}

float ReadLibraryVersion()
{
    const double version = ParseDouble(Profile(g_tradeHomeDir + "mainver.cfg").Text("VERSION", "MAINVERSION").left(11));
    return version > 0.01 ? float(version) : kBuiltInVersion;
}

bool LoadResourceLibrary()
{
    g_resourceLibrary = Format(":/trading/%s/", FilesOfEdition().resources);
    if (QDir(g_resourceLibrary).exists())
        return true;
    g_resourceLibrary.clear();
    TradeMessageBox("加载资源文件失败!", PromptIcon::Error);
    return false;
}

QString AsDirectory(const QString& path)
{
    const QString resolved = ResolvePath(path.isEmpty() ? "." : path);
    return resolved.endsWith('/') ? resolved : resolved + '/';
}

} // namespace

bool SetTradeEnvironment(const host_environment& host)
{
    g_brokerId = host.brokerId;
    g_tradeHomeDir = AsDirectory(host.homeDir);
    g_tradeUserDir = AsDirectory(host.userDir);
    g_connectCfgPath = host.connectCfgPath;
    g_shellMode = host.shellMode;
    g_exitedFlag = false;
    g_tradeLogPath = TradeCacheDir() + Format("%d.dat", Clock::Today());
    PrepareUserFolders();

    g_libVersion = ReadLibraryVersion();
    g_edition = Edition(Profile(g_connectCfgPath).Int("Version", "NewJy", int(Edition::Yotr)));
    return LoadResourceLibrary();
}

QString TradeCacheDir()
{
    return g_tradeUserDir + "wt_cache/";
}

QString NoticeDir()
{
    return g_tradeUserDir + "notice/";
}

QString CertificateDir()
{
    return g_tradeUserDir + "Certi/";
}

QString TradeSettingsPath()
{
    return g_tradeUserDir + "newmodem.ini";
}

QString RemoteSettingsPath()
{
    return TradeCacheDir() + "remotewt.dat";
}

QString BranchConfigPath()
{
    return g_tradeHomeDir + "embwt.cfg";
}

QString BrokerConfigPath()
{
    return g_tradeUserDir + FilesOfEdition().brokerConfig;
}

QString UserCommPath()
{
    return g_tradeUserDir + "usercomm.ini";
}

QString SysCommPath()
{
    return g_tradeUserDir + "syscomm.ini";
}
