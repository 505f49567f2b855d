#include "trading/session/settings/trade_settings.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "trading/session/environment.h"
#include "trading/session/message_box.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/host_list.h"
#include "trading/session/window_link.h"
#include "trading/session/wire/client_id.h"

#include <QApplication>
#include <QPalette>

#include <variant>

using namespace std::chrono;

namespace {

constexpr char kControl[] = "WTCONTROL";
constexpr char HANDSHAKE_KEY[] = "qrmu614^928=!";
constexpr char kCookieKey[] = "pwn_kvsa905lantro";

struct number_key {
    const char* key;
    std::variant<int*, bool*> value;
    int fallback;
};

struct text_key {
    const char* key;
    QString* value;
    const char* fallback;
    int maxLength;
};

void ReadNumbers(const Profile& file, const char* section, std::initializer_list<number_key> keys)
{
    for (const number_key& entry : keys)
        std::visit([&](auto* value) { *value = file.Int(section, entry.key, entry.fallback); }, entry.value);
}

void ReadTexts(const Profile& file, const char* section, std::initializer_list<text_key> keys)
{
    for (const text_key& entry : keys)
        *entry.value = LeftGbk(file.Text(section, entry.key, entry.fallback), entry.maxLength);
}

float ReadFloat(const Profile& file, const char* section, const QString& key, const char* fallback)
{
    return float(ParseDouble(file.Text(section, key, fallback)));
}

// For a length or a time, where 0 means "as usual".
int ReadPositive(const Profile& file, const char* section, const char* key, int fallback)
{
    const int value = file.Int(section, key, fallback);
    return value > 0 ? value : fallback;
}

QByteArray ReadKey(const Profile& file, const char* key, const char* fallback)
{
    const QByteArray value = ToGbk(file.Text("Keys", key));
    return value.isEmpty() ? QByteArray(fallback) : value;
}

market_fees ReadFees(const Profile& file, const char* market, const char* minimumOfB)
{
    const auto read = [&](const char* kind, const char* rate, const char* minimum) {
        return fee_rate{ReadFloat(file, "FeeRate", Format("Fee_%s%s", market, kind), rate),
                        ReadFloat(file, "FeeRate", Format("Min_%s%s", market, kind), minimum)};
    };
    return {read("AG", "0.008", "5"), read("BG", "0.007", minimumOfB), read("JJ", "0.0025", "5"),
            read("ZQ", "0.001", "5")};
}

void LoadPasswordRules(const Profile& file)
{
    const auto rule = [&](const char* typeKey, int type, const char* lengthKey) {
        return password_rule{file.Int("QSOEM", typeKey, type), ReadPositive(file, "QSOEM", lengthKey, 8)};
    };
    server_options& o = g_serverOptions;
    o.gtUid = file.Int("QSOEM", "GTUID");
    o.tradePassword = rule("pwdType", 1, "PwdMaxLength");
    o.newPassword = rule("NewPwdType", -1, "NewPwdMaxLength");
    o.passPhrase = rule("AuthType", 1, "AuthMaxLength");
    o.fundPassword = rule("ZJpwdType", 1, "ZJPwdMaxLength");
    o.accountLength = ReadPositive(file, "QSOEM", "zhlen", 20);
}

void LoadStockFeeTable(const Profile& file)
{
    constexpr float kUsualMinimum = 5;
    // The count comes from the server: there are never more entries than keys.
    const int count = std::min<int>(ParseInt(file.Text("STOCKFEE", "STOCKNUM")), int(file.Keys("STOCKFEE").size()));
    g_serverOptions.feeOfCode.clear();
    for (int n = 1; n <= count; ++n) {
        const QString line = file.Text("STOCKFEE", Format("STOCK_%d", n));
        const QString minimum = GetCommaField(line, 3);
        if (!line.isEmpty())
            g_serverOptions.feeOfCode[GetCommaField(line, 1)] = {float(ParseDouble(GetCommaField(line, 2))),
                                                                 minimum.isEmpty() ? kUsualMinimum
                                                                                   : float(ParseDouble(minimum))};
    }
}

void LoadQueryFunctions(const Profile& file)
{
    constexpr int kMaxFunctions = 50;
    constexpr int kMaxName = 29;
    g_serverOptions.queryFunctions.clear();
    for (int n = 1; n <= std::min(file.Int("TOTAL", "WTGN"), kMaxFunctions); ++n) {
        const QString line = file.Text("TOTAL", Format("WTGN_%02d", n));
        g_serverOptions.queryFunctions.push_back({ParseInt(GetCommaField(line, 1)),
                                                  LeftGbk(GetCommaField(line, 2), kMaxName),
                                                  ParseInt(GetCommaField(line, 3))});
    }
}

bank_password_use ReadBankPasswordUse(const Profile& file, const char* section, bool bankToSecurities)
{
    return {file.Int(section, "YHZZQ", bankToSecurities) != 0, file.Int(section, "ZQZYH", 1) != 0,
            file.Int(section, "YHYE", 1) != 0};
}

void LoadOfferedFunctions(const Profile& file)
{
    offered_functions& f = g_serverOptions.functions;
    const bool hasServices = g_edition == Edition::Yotr || g_edition == Edition::Fulm || g_edition == Edition::Qaln;
    ReadNumbers(file, "WTFUNC",
                {
                    {"XGCBJ", &f.changeCostPrice, 0},
                    {"KTQX", &f.openBusiness, 0},
                    {"QZJY", &f.warrantExercise, 0},
                    {"LOF", &f.listedFunds, 0},
                    {"ETF", &f.etf, 0},
                    {"ZGHS", &f.convertibleBonds, 0},
                    {"ZDYZHT", &f.portfolios, 1},
                    {"DMDM", &f.linkedOrders, 1},
                    {"ETFGPRG", &f.etfStockSubscription, 0},
                    {"YMD", &f.parkedOrders, 0},
                    {"WZYHZC", &f.websiteRegistration, 0},
                    {"ZDJY", &f.designatedTrading, 0},
                    {"KFSJJFHXX", &f.fundDividendInfo, 0},
                    {"KFSJJYYSG", &f.fundBookedPurchase, 1},
                    {"KFSJJYYSH", &f.fundBookedRedemption, 1},
                    {"KFSJJYYRG", &f.fundBookedSubscription, 0},
                    {"KFSJJKH", &f.fundAccountOpening, 0},
                    {"SERVICE", &f.serviceFolder, hasServices},
                });
}

void LoadServerSwitches(const Profile& file)
{
    server_options& o = g_serverOptions;
    const bool yotr = g_edition == Edition::Yotr;
    ReadNumbers(file, kControl,
                {
                    {"FRESHPERMINUTE", &o.requestLimit, 0},
                    {"LOCALHISTORYCACHE", &o.cacheHistory, 1},
                    {"NOCANCEL", &o.noCancel, 0},
                    {"KFSJJQC", &o.fundFolderOption, 0},
                    {"JDXGZL", &o.simpleDetailsForm, 0},
                    {"QUERYATONCE", &o.queryAtOnce, !yotr},
                    {"DISABLEZGJG", &o.conversionPriceDisabled, yotr},
                    {"HIDEYZZZBZ", &o.hideTransferCurrency, yotr},
                    {"LIMITWEAKAUTHPASS", &o.refuseWeakPassPhrase, 0},
                    {"JJSGRGFHFS", &o.dividendMethodOnOrder, 0},
                    {"JJZHDM", &o.fundAccountCode, 0},
                    {"UNTILYESTERDAY", &o.historyUntilYesterday, 0},
                    {"NOQUERYJJKH", &o.noFundAccountQuery, 0},
                    {"JDJJKH", &o.simpleFundAccountForm, 0},
                    {"JJDRWTCX", &o.fundCancelUsesTodayQuery, 0},
                    {"LIMITPRICEDOT", &o.unlimitedPriceDecimals, 0},
                    {"REFRESHTIME", &o.queryRefreshMinutes, 5},
                    {"MaxLSCXDay", &o.maxHistoryDays, 60},
                    {"lsDay", &o.defaultHistoryDays, 7},
                    {"HIDEZZCXDATE", &o.hideTransferQueryDate, 0},
                    {"HIDEZZCXBANK", &o.hideTransferQueryBank, 0},
                    {"HIDEZZCXMONEY", &o.hideTransferQueryMoney, 0},
                    {"SINGLESJWT", &o.singleMarketOrders, 0},
                    {"JJSHFS", &o.redemptionMethod, 0},
                    {"HQFRESHTIME", &o.minQuoteRefresh, 5},
                    {"JJCDSHOWTODAY", &o.fundCancelShowsToday, 1},
                    {"GTZZC", &o.gtAssets, 0},
                    {"TODAYMAIDAN", &o.onlyTodaysParkedOrders, 0},
                    {"LOCKSYSTEMMIN", &o.defaultLockMinutes, 30},
                    {"ENABLEQZPRICE", &o.warrantPriceEnabled, 1},
                    {"WHENNOACTAUTOCLOSE", &o.autoClose, 0},
                    {"HOWLONGAUTOCLOSE", &o.autoCloseMinutes, 0},
                });
    o.minAnswerTimeout = ReadPositive(file, kControl, "ClientTimeout", 25);
    ReadTexts(file, kControl,
              {
                  {"REGISTERURL", &o.website.registerUrl, "", 611},
                  {"WEBUSERNAEM", &o.website.userName, "USER", 255}, // the centres spell it so
                  {"WEBUSERPASS", &o.website.password, "PASS", 255},
                  {"WEBUID", &o.website.userId, "UID", 255},
                  {"WEBYYB", &o.website.branch, "YYB", 255},
                  {"LOGINURLINFO", &o.loginUrl, "", 255},
                  {"protocolname", &o.agreementNames, "", 511},
              });
    ReadTexts(file, "CLIENTCFG",
              {
                  {"LCGSDM", &o.wealthCompanies, "000088,000099", 255},
                  {"EXCEPTLCGSDM", &o.excludedWealthCompanies, "000088", 255},
                  {"SJWTFS", &o.marketOrderKinds, "", 1023},
                  {"FHFS", &o.dividendMethods, "", 1023},
              });
    o.dividendMethodCount = file.Int("CLIENTCFG", "FHFSNUM");
}

void LoadBoundedUserSettings(const Profile& user)
{
    const server_options& server = g_serverOptions;
    trade_settings& s = g_tradeSettings;
    ReadNumbers(user, "Other",
                {
                    {"GPAUTOCONFIRM", &s.autoConfirmCode, 1},
                    {"HIDELOCK", &s.lockWhenHidden, g_edition == Edition::Yotr},
                    {"CHECKPWD", &s.checkOrderPassword, g_edition == Edition::Yotr},
                    {"CLEAN", &s.cleanAfterOrder, 1},
                    {"FILLPRICE", &s.fillPriceOnClick, 1},
                    {"SENDMSGTOHQ", &s.linkToQuotes, g_edition != Edition::Birx},
                });
    s.idleLock = minutes(user.Int("Other", "LOCKTIME", g_edition == Edition::Birx ? 3 : server.defaultLockMinutes));
    s.answerTimeout = seconds(user.Int("Other", "TIMEOUT", 25));
    s.quoteRefresh = seconds(user.Int("Other", "HQUPDATE", 12));
    BoundTradeTimes(s);
}

void ReadStartPage(const Profile& user)
{
    trade_settings& s = g_tradeSettings;
    s.startPage = user.Int("OTHER", "QDJM", -1);
    s.startTab = user.Int("OTHER", "QDTAB", -1);
    s.startPageName = LeftGbk(user.Text("OTHER", "QDJMNAME"), 255);
}

// The centre's choice replaces the user's.
void LoadStartPage(const Profile& remote, Profile& user)
{
    const auto impose = [&](const char* key) {
        const int value = remote.Int(kControl, key, -1);
        const bool imposed = value != -1 && value != 0;
        if (imposed)
            user.SetInt("OTHER", key, value);
        return imposed;
    };
    trade_settings& s = g_tradeSettings;
    s.startPageFixed = impose("QDJM");
    impose("QDTAB");
    if (const QString name = remote.Text(kControl, "QDJMNAME"); !name.isEmpty())
        user.SetText("OTHER", "QDJMNAME", name);
    ReadStartPage(user);
}

} // namespace

void BoundTradeTimes(trade_settings& settings)
{
    const auto bounded = [](seconds value, int least) { return std::min(std::max({value, seconds(least), 1s}), 120s); };
    settings.idleLock = std::clamp(settings.idleLock, 3min, 999min);
    settings.answerTimeout = bounded(settings.answerTimeout, g_serverOptions.minAnswerTimeout);
    settings.quoteRefresh = bounded(settings.quoteRefresh, g_serverOptions.minQuoteRefresh);
}

namespace {

UnsavedProfile unsaved;

} // namespace

Profile TradeSettingsFile()
{
    return unsaved.Open(TradeSettingsPath());
}

bool SaveTradeSettingsFile(Profile file)
{
    return unsaved.Save(std::move(file));
}

bool HasUnsavedTradeSettings()
{
    return unsaved.Keeps(TradeSettingsPath());
}

void RememberChoice(const QString& section, const QString& key, int choice)
{
    Profile file = TradeSettingsFile();
    file.SetInt(section, key, choice);
    if (!SaveTradeSettingsFile(std::move(file)))
        TellSettingsNotSaved(FileErrorText());
}

void TellSettingsNotSaved(const QString& why)
{
    TradeMessageBox("设置文件写入失败,这些设置只在本次运行中有效!\n" + why, PromptIcon::Warning);
}

void ResetTradeSettings()
{
    g_connectOptions = {};
    g_tradeSettings = {};
    g_serverOptions = {};
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    g_tradeColors = {.frame = buttonFace, .background = buttonFace, .headerBackground = buttonFace};
}

void InitTradingOptions()
{
    g_clientId = BuildClientId();
    LoadConnectOptions();
    LoadTradeSetOptions();
}

void LoadConnectOptions()
{
    const Profile file(g_connectCfgPath);
    connect_options& o = g_connectOptions;
    ReadTexts(file, "Other", {{"WTPreNAME", &o.productTitle, "Korvane网上交易", 99}});
    ReadNumbers(file, "Other",
                {
                    {"ALLONESAVE", &o.saveAccountsInOneList, 0},
                    {"TRADEAUTOUP", &o.checkForUpdate, 0},
                    {"HintSwitch", &o.askBeforeNextCentre, 1},
                    {"APPLYONLINE", &o.offerOnlineOpening, 0},
                    {"ShowProtect", &o.offerAccountProtection, 1},
                    {"ShowZjzhInCombo", &o.showAccountInCombo, 1},
                    {"NLBLESS", &o.shortSearch, 0},
                    {"ClientType", &o.clientType, HostClientType()},
                });
    o.shanghaiFees = ReadFees(file, "SH", "1");
    o.shenzhenFees = ReadFees(file, "SZ", "5");
    o.handshakeKey = ReadKey(file, "TradeHandshake", HANDSHAKE_KEY);
    o.cookieKey = ReadKey(file, "TradeCookie", kCookieKey);
    o.parkedOrderKey = ReadKey(file, "ParkedOrderKey", kParkedOrderKey);

    const Profile comm(SysCommPath());
    o.searchAtLogin = g_shellMode ? comm.Int("Other", "WT_AutoNLB", 1) : comm.Int("Other", "NLB");
    o.manualSearch = g_shellMode && comm.Int("Other", "WT_ManualNLB");

    ReadHostList(g_connectCfgPath);

    o.practiceAccounts = ReadPracticeAccounts(file);
}

void LoadTradeSetOptions()
{
    LoadTradeSetOptions(Profile(TradeSettingsPath()));
}

void LoadTradeSetOptions(const Profile& file)
{
    trade_settings& s = g_tradeSettings;
    ReadNumbers(file, "TRADESET", {{"USE", &s.limitOrders, 0}, {"BUYSUM", &s.maxQuantity, 100000}});
    s.buyUpPercent = ReadFloat(file, "TRADESET", "BUYUP", "5");
    s.sellLowPercent = ReadFloat(file, "TRADESET", "SELLOW", "5");
    ReadNumbers(file, "AUTOTRACE",
                {{"USE", &s.traceQuotes, 0}, {"BINDEX", &s.buyPriceIndex, 4}, {"SINDEX", &s.sellPriceIndex, 5}});
    ReadNumbers(file, "AUTOFC",
                {
                    {"GPUSE", &s.stockSplitting.enabled, 0},
                    {"GPVOL", &s.stockSplitting.baseVolume, 1},
                    {"HGUSE", &s.repoSplitting.enabled, 0},
                    {"HGVOL", &s.repoSplitting.baseVolume, 1},
                    {"ZQUSE", &s.bondSplitting.enabled, 0},
                    {"ZQVOL", &s.bondSplitting.baseVolume, 1},
                });

    int follow = file.Int("Other", "AUTOCHANGEGNFACE", -1);
    if (follow == -1)
        follow = Profile(RemoteSettingsPath()).Int("WTCONCTROL", "AUTOCHANGEGNFACE"); // the centres spell it so
    s.followFunctionGroup = follow != 0;
    s.writeLog = file.Int("Other", "WRITEDATA") != 0;
    s.openSoftKeyboard = file.Int("Other", "SOFTKEYBOARD") != 0;
    if (!g_tradeWindow)
        s.treeStyle = file.Int("Other", "GNTREESTYLE", 1);
}

void LoadRemoteTradeSettings()
{
    const Profile file(RemoteSettingsPath());
    server_options& o = g_serverOptions;
    LoadPasswordRules(file);
    LoadStockFeeTable(file);
    LoadQueryFunctions(file);
    ReadNumbers(file, "GZ", {{"SZGZDW", &o.shenzhenBondUnit, 0}, {"SHGZDW", &o.shanghaiBondUnit, 0}});
    o.fundPasswordUse = ReadBankPasswordUse(file, "ZJMM", true);
    o.bankPasswordUse = ReadBankPasswordUse(file, "YHMM", false);
    o.fetchBanksAtLogin = file.Int(kControl, "PREBANKINFO", 1) != 0;
    o.reconnectInterval = seconds(ReadPositive(file, "SYSCFG", "RECONNECTTIME", 60));
}

void LoadServerOptions()
{
    const Profile remote(RemoteSettingsPath());
    LoadOfferedFunctions(remote);
    LoadServerSwitches(remote);

    // With what the file could not take in this run; what it cannot take now stays for the run too, without a word:
    // this is the login's own bookkeeping.
    Profile user = TradeSettingsFile();
    LoadBoundedUserSettings(user);
    LoadStartPage(remote, user);
    SaveTradeSettingsFile(std::move(user));
}

void ReloadUserTradeSettings(const Profile& user)
{
    LoadTradeSetOptions(user);
    LoadBoundedUserSettings(user);
    ReadStartPage(user);
}
