// Where the trading library lives and who hosts it: directories, files, edition and version.
#pragma once

#include <QString>

// connect.cfg [Version] NewJy. Each broker's edition has its own art and defaults; any other number is the standard
// one.
enum class Edition { Yotr = 1, Wemb = 2, Birx = 3, Fulm = 4, Qaln = 5 };

constexpr float kBuiltInVersion = 5.78f;

inline QString g_brokerId;
inline QString g_tradeHomeDir; // the installation; ends in a slash
inline QString g_tradeUserDir; // all that the library writes; ends in a slash
inline QString g_connectCfgPath;
inline QString g_tradeLogPath;
// The edition's folder of Qt resources; ends in a slash.
inline QString g_resourceLibrary;
inline Edition g_edition = Edition::Yotr;
// What the centre is told: mainver.cfg may replace the built-in version.
inline float g_libVersion = kBuiltInVersion;
// The host is the trading shell, not a quote program.
inline bool g_shellMode = false;
// The user has left the trading system, until the next QX_Login.
inline bool g_exitedFlag = false;

// The centre's numbers for the kinds of host.
constexpr int kQuoteProgramClient = 12;
constexpr int kTradingShellClient = 14;

inline int HostClientType()
{
    return g_shellMode ? kTradingShellClient : kQuoteProgramClient;
}

struct host_environment {
    QString brokerId;
    QString homeDir;
    QString userDir;
    QString connectCfgPath;
    bool shellMode = false;
};

// Sets the values above and makes the user's folders. False, after telling the user, when the edition's resources
// are missing.
bool SetTradeEnvironment(const host_environment& host);

QString TradeCacheDir();
QString NoticeDir();
QString CertificateDir();
// newmodem.ini: the user's trading settings.
QString TradeSettingsPath();
// remotewt.dat: the settings that the centre delivers at login.
QString RemoteSettingsPath();
// embwt.cfg: account types, banks and branches.
QString BranchConfigPath();
// The edition's file of web addresses.
QString BrokerConfigPath();
// usercomm.ini: proxy and relay, shared with the terminal.
QString UserCommPath();
// syscomm.ini: the fastest-centre search.
QString SysCommPath();
