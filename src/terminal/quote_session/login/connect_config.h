// What connect.cfg and its companions say about connecting, about logging in, and about this edition of the terminal.
// A field is named after its key and starts at its default.
#pragma once

#include "terminal/quote_session/hosts/host_lists.h"
#include "terminal/quote_session/login/edition_extras.h"
#include "terminal/quote_session/login/login_state.h"

#include <array>
#include <chrono>

// What proves that the user is a customer of the firm.
enum class VerifyStyle { None = 1, OrderModule, ExternProgram, BrokerSoftware, TradeLibrary, TradingShell };

struct login_type_offer {
    bool offered = false;
    QString text;
};

struct connect_config {
    static constexpr uint16_t kUserHostPort = 7715;

    QString mainVersion = "5.58";
    QString qsid; // the firm's channel id
    QString userName = kGuestName;
    bool savePass = false;

    // The dialog.
    bool showVersoin = true;
    QString logoAdvert;
    bool brokerStyle = false;
    bool autoLogo = false;
    bool autoConnectIn = false;
    bool nlbOnLogo = false;
    bool enableUserName = true;
    bool forbidOtherHost = false;
    bool canUsedConnectEver = false; // connecting again while connected
    std::array<login_type_offer, 4> loginTypes{
        {{true, "浏览用户"}, {true, "注册用户"}, {false, "交易用户"}, {false, "总部用户"}}};

    // The choice of host.
    bool everyFirstHost = false;
    bool hintSwitch = true;
    int randSwitch = 0;
    int reConnectNum = 0;
    std::chrono::seconds logoTimeOut{8}; // for each step

    // What the login fetches.
    bool hasDs = false;
    bool debugMode = false;
    bool littleFluxVersion = false; // the edition with a monthly limit
    int maxFluxCount = 19'200'000;
    bool noAutoup = false;
    int whichAutoUpInfo = 2;
    QString otherFileName; // the firm's own file

    // Users and their verification.
    bool hasUserHost = true;
    host_address userHost{{}, kUserHostPort};
    host_address backupUserHost{{}, kUserHostPort};
    bool dialogRegister = false;
    bool onlyWebUser = true;
    bool hasWebRelation = false;
    bool hasAutoRelation = false;
    bool miscJyStyle = false;
    bool canDelMySelf = false;
    QString webRegisterUrl;
    VerifyStyle verifyStyle = VerifyStyle::None;
    QString verifyFileName = "ordex.exe";
    QString wtPath; // an outside trading program
    verification_settings verification;

    // For the main frame and the views.
    int externWt = 0;
    bool info = false; // there is an information server
    QString emailStr, emailUrl;
    QString helpWebStr, helpWebUrl;
    QString addZxStr, addZxUrl;
    QString corp = "访问网站";
    QString corpWeb = "https://www.vorantis.example/";
    QString forumUrl = "vorantis.example";
    QString webInfoUrl;
    QString helpUrl;
    QString aboutUrl;
    QString autoUpZip = "kqvw3_tcpip";
    bool restRightBtn = false;
    bool hasWebInfo = true;
    bool hasJbfx = false; // the fundamental analysis
    bool hasExDay = false;
    int diffVolMode = 0;
    bool alwaysMovingInfo = false;
    bool hasVomb = false;
    bool autoConnectVomb = false;
    std::vector<assist_page> assistPages;
    std::vector<vital_button> vitalButtons;

    bool OffersRegistration() const { return hasUserHost && (onlyWebUser || dialogRegister); }
    const login_type_offer& Offer(LoginType type) const { return loginTypes[size_t(type)]; }
};

inline connect_config g_connectConfig;

QString ConnectConfigPath();

// Also sets the host lists, the proxy, the program's titles and the switches that core/ keeps. Start-up calls it,
// and the connect dialog each time it opens.
void LoadConnectConfig();
// The current hosts, the user's name and the choices made in the connect dialog.
void SaveConnectSettings();
void SavePrimaryQuoteHost();

// userhost.cfg: the branch offices at which a trading account can be proven.
struct branch_entry {
    QString id;
    QString name;
};

struct branch_list {
    std::vector<branch_entry> entries;
    int primary = 0; // not checked against the count
};

branch_list LoadBranchList();
void SavePrimaryBranch(int index);

// Protected, for the desktop user and the edition. Empty when there is none or it cannot be read.
QString ReadRememberedPassword();
void SaveRememberedPassword(const QString& password);
void ForgetRememberedPassword();
