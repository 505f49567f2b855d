// KqvW.Ini, the constants that an installation ships: trading hours, the information menu and the data files' keys.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

struct company_info_source {
    QString name;
    QString szFolder;
    QString shFolder;
};

struct info_menu_entry {
    static constexpr int kUrgentNoticeType = 130;

    QString caption;
    int type = 0;
    int titleRows = 0;
    QString path;
};

// Section [Keys]. They must match those with which the servers encipher the files.
struct data_file_keys {
    QByteArray capitalChanges = "518964185937";
    QByteArray shareReform = "mhtz_36847521";
    QByteArray stockGroups = "wrm_lo_ka";
    QByteArray dsLogin = "GUARDIAN73649_WXRTZQ"; // for the login to the additional-market server
};

// The quote server's login answer sets the count and may rename the sources.
inline std::array<company_info_source, 3> g_companyInfoSources;
inline int g_companyInfoSourceCount = 1;

// At most 18 entries; the last is the urgent notice.
inline std::vector<info_menu_entry> g_infoMenu;
// Whether the stored urgent notice has yet to expire.
inline bool g_urgentNoticeCurrent = false;

inline data_file_keys g_dataFileKeys;

// Once the directories are known. Also sets g_dataDir and the trading sessions, and loads the user's settings.
void LoadProgramSettings();
