// The trading options: the installation's, the user's, and those that the centre delivers at login.
// The key, default and limits of each stand in the tables of trade_settings.cpp.
#pragma once

#include "libs/trade_records/practice_accounts.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <chrono>
#include <vector>

class Profile;

struct fee_rate {
    float rate = 0;
    float minimum = 0;

    bool operator==(const fee_rate&) const = default;
};

struct market_fees {
    fee_rate aShares, bShares, funds, bonds;
};

// The template of the pre-set order files' key: three "%s" among 22 fixed characters. Changing it loses every
// pre-set order.
inline constexpr char kParkedOrderKey[] = "Kq%sV-park%sed-order-%s-boxy";
static_assert(sizeof(kParkedOrderKey) - 1 == 28);

// connect.cfg and syscomm.ini.
struct connect_options {
    QString productTitle;
    int clientType = 0;
    bool saveAccountsInOneList = false;
    bool checkForUpdate = false;
    bool askBeforeNextCentre = false;
    bool offerOnlineOpening = false;
    bool offerAccountProtection = false;
    bool showAccountInCombo = false;
    bool searchAtLogin = false; // for the fastest centre
    bool manualSearch = false;  // the settings dialog offers the search
    bool shortSearch = false;   // it waits for fewer centres
    market_fees shanghaiFees, shenzhenFees;
    QByteArray handshakeKey;
    QByteArray cookieKey;
    QByteArray parkedOrderKey = kParkedOrderKey;
    std::vector<practice_account> practiceAccounts; // only on the practice servers
};

struct order_splitting {
    bool enabled = false;
    int baseVolume = 1; // in units of 10,000
};

// newmodem.ini, which the settings pages write.
struct trade_settings {
    bool writeLog = false;
    int treeStyle = 1;
    bool followFunctionGroup = false;

    bool limitOrders = false;
    float buyUpPercent = 0; // above the previous close
    float sellLowPercent = 0;
    int maxQuantity = 0;
    bool traceQuotes = false; // the order price follows the quotes
    int buyPriceIndex = 0;
    int sellPriceIndex = 0;
    order_splitting stockSplitting, repoSplitting, bondSplitting;

    bool autoConfirmCode = true;
    bool cleanAfterOrder = true;
    bool fillPriceOnClick = true;
    bool linkToQuotes = true;
    bool lockWhenHidden = false;
    bool checkOrderPassword = false;
    bool openSoftKeyboard = false; // the login and the password change page open the on-screen keyboard by itself
    std::chrono::minutes idleLock{5};
    std::chrono::seconds answerTimeout{25};
    std::chrono::seconds quoteRefresh{12};

    int startPage = -1;
    int startTab = 1901;
    QString startPageName;
    bool startPageFixed = false; // by the centre
};

// The values of CSafeEdit's character class; any other accepts everything.
enum class CharClass { Any = 0, Digits = 1, Letters = 2 };

struct password_rule {
    int type = 1; // a CharClass; -1 in newPassword when the centre names none
    int maxLength = 8;
};

// A query that the centre adds to the function tree.
struct query_function {
    int id = 0;
    QString name;
    int inputKind = 0;
};

// Which bank operations ask for a password.
struct bank_password_use {
    bool bankToSecurities = false;
    bool securitiesToBank = false;
    bool balance = false;
};

// The business that the broker offers.
struct offered_functions {
    bool changeCostPrice = false;
    bool openBusiness = false;
    bool warrantExercise = false;
    bool listedFunds = false;
    bool etf = false;
    bool convertibleBonds = false;
    bool portfolios = false;
    bool linkedOrders = false;
    bool etfStockSubscription = false;
    bool parkedOrders = false;
    bool websiteRegistration = false;
    bool designatedTrading = false;
    bool fundDividendInfo = false;
    bool fundBookedPurchase = false;
    bool fundBookedRedemption = false;
    bool fundBookedSubscription = false;
    bool fundAccountOpening = false;
    bool serviceFolder = false;
};

struct website_binding {
    QString registerUrl;
    // The names of the request's parameters.
    QString userName, password, userId, branch;
};

// remotewt.dat.
struct server_options {
    password_rule tradePassword, newPassword, passPhrase, fundPassword;
    int accountLength = 20;
    int gtUid = 0;

    QHash<QString, fee_rate> feeOfCode;
    std::vector<query_function> queryFunctions;
    int shenzhenBondUnit = 0; // 0: bonds are ordered in sheets, else in lots
    int shanghaiBondUnit = 0;
    bank_password_use fundPasswordUse, bankPasswordUse;
    bool fetchBanksAtLogin = true;
    std::chrono::seconds reconnectInterval{60};

    offered_functions functions;
    int requestLimit = 0; // in 30 seconds; 0 for none
    int minAnswerTimeout = 25;
    int minQuoteRefresh = 5;
    int defaultLockMinutes = 30;
    bool autoClose = false;
    int autoCloseMinutes = 0;
    QString loginUrl;

    bool cacheHistory = false;
    bool queryAtOnce = false;
    bool historyUntilYesterday = false;
    int queryRefreshMinutes = 0;
    int maxHistoryDays = 0;
    int defaultHistoryDays = 0;
    bool gtAssets = false;

    bool singleMarketOrders = false;
    bool unlimitedPriceDecimals = false;
    bool warrantPriceEnabled = false;
    bool conversionPriceDisabled = false;
    bool onlyTodaysParkedOrders = false;
    bool noCancel = false;
    QString marketOrderKinds;

    bool fundFolderOption = false;
    bool dividendMethodOnOrder = false;
    bool fundAccountCode = false;
    bool noFundAccountQuery = false;
    bool simpleFundAccountForm = false;
    bool fundCancelUsesTodayQuery = false;
    bool fundCancelShowsToday = false;
    bool redemptionMethod = false;
    int dividendMethodCount = 0;
    QString dividendMethods;
    QString wealthCompanies;
    QString excludedWealthCompanies;

    bool hideTransferCurrency = false;
    bool hideTransferQueryDate = false;
    bool hideTransferQueryBank = false;
    bool hideTransferQueryMoney = false;
    bool simpleDetailsForm = false;
    bool refuseWeakPassPhrase = false;
    QString agreementNames;
    website_binding website;
};

struct trade_colors {
    QColor frame;
    QColor background;
    QColor editBackground = Qt::white;
    QColor text = Qt::black;
    QColor listBackground{0xFA, 0xFA, 0xFA};
    QColor selectionBackground{0x39, 0x6D, 0xA5};
    QColor selectionText = Qt::white;
    QColor headerBackground;
    QColor headerText = Qt::black;
};

inline connect_options g_connectOptions;
inline trade_settings g_tradeSettings;
inline server_options g_serverOptions;
inline trade_colors g_tradeColors;

// Brings the idle lock, the time-out and the quote refresh within their limits, which the centre may raise.
void BoundTradeTimes(trade_settings& settings);
// Back to the values above.
void ResetTradeSettings();
// The user's settings file (newmodem.ini) with the changes that it could not take in this run, which are read as if it
// held them. A save of it writes them too; when it fails, they stay for the run, and FileErrorText says why.
Profile TradeSettingsFile();
bool SaveTradeSettingsFile(Profile file);
// Whether changes that the file could not take are kept for the run.
bool HasUnsavedTradeSettings();
// A page's choice that the user's settings file remembers, as a number under [section] key. When the file cannot take
// it, the user is told so; the page keeps showing it.
void RememberChoice(const QString& section, const QString& key, int choice);
// "设置文件写入失败,这些设置只在本次运行中有效!", and why: FileErrorText() right after the failed save.
void TellSettingsNotSaved(const QString& why);
// Before a login that is made while there is no trading window: the client id, the host list and the next two.
void InitTradingOptions();
void LoadConnectOptions();
void LoadTradeSetOptions();
void LoadTradeSetOptions(const Profile& file);
// What the login itself needs of a newly delivered remotewt.dat: password rules, fees, queries, bank rules.
void LoadRemoteTradeSettings();
// After a successful login: the rest of remotewt.dat, and the user's settings that it bounds.
void LoadServerOptions();
// The user's settings as their file holds them now (which another program of the installation may have changed), or as
// a profile of it holds them; the tree style stays the one in use.
void ReloadUserTradeSettings(const Profile& user);
