// The display and behaviour settings of user.ini. Each field is named after its key and starts at its default;
// setting_table.h gives the keys, limits and captions.
#pragma once

#include <QStringList>

#include <array>
#include <cstdint>

struct font_setting {
    QString name;
    int size;
    int weight = 400;

    bool operator==(const font_setting&) const = default;
};

// One of the indexes on the status bar.
struct status_index {
    QString caption;
    uint8_t setCode;
    QString code;
};

struct user_settings {
    // Network and refreshing. Times are in seconds.
    int netCondition = 1; // 0 slow to 3 fast
    int autoPageTime = 8;
    int hqRefreshTime = 4;
    int statusRefreshTime = 5;
    int zfPeriod = 5; // minutes over which the rise speed is measured
    bool useAutoConnect = true;
    bool nlb = false;
    bool useDs = false; // connect to the additional-market server
    int lastLoginType = 0;

    // The main frame.
    int simpleMode = 0;
    bool startTips = false;
    int tipFilePos = 0;
    int treePosition = 0; // 0 left, 1 right
    bool treeShow = false;
    int restPosition = 0; // "rest" is the assist bar
    bool restShow = false;
    int lastTreeSel = 0;
    int lastRestSel = 0;
    bool toolBarShow = true;
    int toolBarPos = 0;
    bool autoHideBar = false;
    bool statusBarShow = true;
    int bigStatusBar = 0;
    std::array<status_index, 4> statusIndexes{
        {{"上证", 1, "999999"}, {"深证", 0, "399001"}, {"沪深", 0, "399300"}, {"中小", 0, "399101"}}};
    bool hasMovingInfo = false; // the scrolling ticker
    bool menuMode = false;
    bool extendXpStyle = false;
    bool classXp = true;
    bool min2Tray = false;
    bool hasPopTip = true; // confirm before leaving
    bool fullScreenNotify = true;
    bool notifyDownLoad = true;
    QString userDefCudPad; // the start layout
    int externInfo = 0;
    int externInvest = 0;

    // The hot key that hides the terminal: a virtual-key code and modifier bits.
    int16_t hotKeyVirtKey = 88;
    int16_t hotKeyComboKey = 4;
    bool hotKeyInfo = false; // hide without a message
    bool hotKeyBossKey = false;

    font_setting reportFont{"System", 16};
    font_setting chartFont{"Arial", 15};
    font_setting infoFont{"宋体", 14};
    font_setting messageFont{"System", 16};

    // Quote lists and reports.
    int firstGpType = 6; // the list kind that the quote grid opens with
    int firstBlockFlag = 0;
    int firstHisGpType = 6;
    int firstHisBlockFlag = 0;
    int curBlockFlag = 0;
    std::array<int, 5> qrParams{3, 5, 10, 20, 60}; // the days of the strength report
    bool addBlockPrompt = false;
    bool lockHqSort = false;
    bool hisViewTq = true;
    bool showHqMine = true;
    bool drawBlue = true;
    bool longHighLine = true;
    bool noXhCol = false;
    bool noHScroll = false;
    bool noVScroll = true;
    bool showFySwitch = true; // the trend strip
    int16_t gridHzType = 0;   // the kind of statistics row
    int zhStyle = 0;          // of the comprehensive ranking
    int zbReportSortIndex = 2;
    QString lastZbSort;
    float dollarRate = 7.8f;
    float honkongRate = 1.0f;

    // The K-line chart.
    int hqX = 600; // the floating bar window
    int hqY = 500;
    bool hqMinimize = false;
    int mainZb = 0; // the main chart type, 0-4
    int drawMainZb = 1;
    int mainAxis = 0;
    int showKGap = 0;
    int realUpK = 0;   // solid rising candles
    int initKNum = -1; // 5 or more locks the number of bars first shown
    int txtFontSize = 8;
    int txtColor = 0xFFFFFF;
    bool xHidden = false;
    bool yHidden = true;
    bool hasZbFlag = false;
    int minNNum = 10;
    int dayNNum = 45;
    int zbWinNum = 3;
    bool dayWriteDisk = false;
    float jiangEnStep = 0.1f;
    int jiangEnMode = 0;
    int cbSwitch = 1; // the mode of the cost distribution
    bool fxtShowInfoDlg = true;
    bool fxtShowTab = false;
    bool tranparentTab = false;
    int perScale = 10;
    int perSect = 4;
    int beFixedXAxis = 0;
    int16_t fixedXAxisNum = 20;

    // Price adjustment.
    int tqType = 0; // 0 none, 1 forward, 2 backward, 3 from a fixed date
    int partTq = 0; // from the fixed date: 0 forward, 1 backward
    int tqStart = 20060101;
    bool volTq = false;

    // Formulas.
    int oftenUseZbCount = 22;
    std::array<QString, 22> oftenUseZb{"MACD", "DMI", "DMA", "FSL",  "TRIX", "BRAR", "CR",  "VR",
                                       "OBV",  "ASI", "EMV", "WVAD", "RSI",  "WR",   "SAR", "KDJ",
                                       "CCI",  "ROC", "MTM", "BOLL", "PSY",  "MCST"};
    std::array<QString, 11> favUseZb{"VOL", "MACD", "DMI", "DMA", "FSL", "TRIX", "BRAR", "CR", "VR", "OBV", "ASI"};
    QString firstChartZb = "MA";
    QString lastExp;
    QString lastKLine;

    // Intraday charts and quote panels.
    int showMmpChg = 0;
    bool showBs = true;
    bool tick2Priority = true;
    int bigVol = 500;
    int bigVolTick = 500;
    bool pinAssistPad = true;
    int fixedWidth = 188;
    int fixedWidth2 = 188;
    int mulNum = 9;        // charts in the multi-chart view: 4, 9 or 16
    int workingMulNum = 9; // starts as mulNum and is not saved
    int hlightAmout = 100; // in units of 10,000
    int hlightNowVol = 500;
    int gzPerMin = 120; // the speed of the replay
    bool diffVolColor = false;
    int showJunj = 0;
    bool pillarBsChart = false;
    bool boldZstLine = false;
    bool bigHq = false;
    bool leftHqInfo = false;

    // Information, notices and warnings.
    int currentJbm = 0; // the company-information source
    bool actTogether = true;
    bool f10Segment = true;
    bool findRadio = false; // the scope of the text search
    int checkUrgentDate = 0;
    bool checkUrgent = false;
    bool aWeekNoHint = false; // no upgrade notice for a week from noHintStartDate
    int noHintStartDate = 0;
    int levelUpLastTime = 0;   // the date of the last upgrade check
    bool warnSwitch = false;   // the market radar
    bool tjWarnSwitch = false; // condition warnings
    QString personalPath;      // the folder for exports

    // Trading.
    bool saveZh = false; // the verification dialog remembers the account
    int whichZhType = 0;
    QString saveZhStr;
    bool dbClickPrice = false;
    bool tradeAllWtl = false;
    int embedLastZhType = 0; // the embedded order module
    int embedLastYybSel = 0;
    QString embedLastZhInfo;
    int embedLastAqfs = 0;
    bool embedSaveZh = true;
    bool embedEncryptAccount = false;

    QStringList OftenUsedIndicators() const { return {oftenUseZb.begin(), oftenUseZb.begin() + oftenUseZbCount}; }
};

inline user_settings g_settings;
inline QString& g_exportDir = g_settings.personalPath;

// Follows netCondition at the next start only: the pages in the bar cache must keep their size during a run.
inline int g_barPageSize = 260;

// connect.cfg [Other] EnableClassXP and FulmStyle. Start-up sets them before anything here is loaded.
inline bool g_enableClassXP = true;
inline bool g_fulmStyle = false;

void LoadUserSettings();
// At close. Leaves out the keys that the table marks as not saved.
void SaveUserSettings();
// Writes these keys now, whether or not they are saved at close. For the option pages.
bool SaveSettingKeys(const QStringList& keys);
