#include "terminal/quote_session/login/connect_config.h"

#include "platform/format.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/refresh_timing.h"
#include "terminal/quote_session/transport/session_state.h"

#include <QDir>

#include <algorithm>

namespace {

constexpr int kMaxAddressWidth = 197;
constexpr int kMaxBranches = 200;
constexpr QByteArrayView kProtectedMark = "protected:";

// Reads keys of one section over the defaults that the fields hold.
class SectionReader {
public:
    SectionReader(const Profile& file, const char* section) : m_file(file), m_section(section) {}

    template <std::integral Number>
    void operator()(const QString& key, Number& field) const
    {
        field = Number(m_file.Int(m_section, key, field));
    }
    void operator()(const QString& key, QString& field, int width = kMaxAddressWidth) const
    {
        field = LeftGbk(m_file.Text(m_section, key, field), width);
    }

private:
    const Profile& m_file;
    QString m_section;
};

void ReadTitles(const Profile& file)
{
    g_editionTitle = LeftGbk(file.Text("Other", "PreName", "Korvane标准版"), 59);
    g_programTitle = LeftGbk(file.Text("Other", "TitleName", g_editionTitle + "证券分析交易系统"), 77);
    const QString caption = LeftGbk(file.Text("Other", "Version_Title"), 37);
    g_versionTitle = caption.isEmpty() ? "KqvW" : caption;
    g_brandName = file.Text("Other", "SysMark", "Vorantis");
}

void ReadLoginSwitches(const Profile& file, connect_config& config)
{
    const SectionReader read(file, "Other");
    read("ShowVersoin", config.showVersoin);
    read("LogoAdvert", config.logoAdvert);
    read("BrokerStyle", config.brokerStyle);
    read("AutoLogo", config.autoLogo);
    read("AutoConnectIn", config.autoConnectIn);
    read("NLBOnLogo", config.nlbOnLogo);
    read("ForbidOtherHost", config.forbidOtherHost);
    read("CanUsedConnectEver", config.canUsedConnectEver);
    read("EveryFirstHost", config.everyFirstHost);
    read("HintSwitch", config.hintSwitch);
    read("RandSwitch", config.randSwitch);
    read("ReConnectNum", config.reConnectNum);
    read("HasDS", config.hasDs);
    read("DebugMode", config.debugMode);
    read("LittleFluxVersion", config.littleFluxVersion);
    read("MaxFluxCount", config.maxFluxCount);
    read("NoAutoup", config.noAutoup);
    read("WhichAutoUpInfo", config.whichAutoUpInfo);
    read("OtherFileName", config.otherFileName, 37);
    read("HasUserHost", config.hasUserHost);
    if (const int seconds = file.Int("Other", "LogoTimeOut"); seconds >= 1)
        config.logoTimeOut = std::chrono::seconds(seconds);
}

void ReadUserSwitches(const Profile& file, connect_config& config)
{
    const SectionReader user(file, "USER");
    user("UserName", config.userName, 48);
    user("SavePass", config.savePass);

    const SectionReader read(file, "UserHost");
    read("QSID", config.qsid, 9);
    read("IPAddress", config.userHost.host);
    read("Port", config.userHost.port);
    read("BakIPAddress", config.backupUserHost.host);
    read("BakPort", config.backupUserHost.port);
    for (size_t type = 0; const QString key : {"GuestLogin", "RegisterLogin", "JyLogin", "SpecIPLogin"}) {
        read(key, config.loginTypes[type].offered);
        read(key + "_Str", config.loginTypes[type++].text, 17);
    }
    read("EnableUserName", config.enableUserName);
    read("DialogRegister", config.dialogRegister);
    read("OnlyWebUser", config.onlyWebUser);
    read("HasWebRelation", config.hasWebRelation);
    read("HasAutoRelation", config.hasAutoRelation);
    read("MiscJyStyle", config.miscJyStyle);
    read("CanDelMySelf", config.canDelMySelf);
    read("Web_RegisterURL", config.webRegisterUrl);
    read("VerifyFileName", config.verifyFileName, 98);

    const auto style = VerifyStyle(file.Int("UserHost", "WtUserVerifyStyle"));
    if (style > VerifyStyle::None && style <= VerifyStyle::TradingShell)
        config.verifyStyle = style;
    config.verification = ReadVerificationSettings(file);
}

void ReadEdition(const Profile& file, connect_config& config)
{
    SectionReader(file, "WTHOST")("EXTERNWT", config.externWt);
    SectionReader(file, "INFOHOST")("Info", config.info);
    SectionReader(file, "EXTERN")("WTPATH", config.wtPath, 258);

    const SectionReader read(file, "Other");
    read("EmailStr", config.emailStr);
    read("EmailURL", config.emailUrl);
    read("HelpWebStr", config.helpWebStr);
    read("HelpWebURL", config.helpWebUrl);
    read("AddZxStr", config.addZxStr);
    read("AddZxURL", config.addZxUrl);
    read("Corp", config.corp);
    read("CorpWeb", config.corpWeb);
    read("WebInfoURL", config.webInfoUrl);
    read("HelpURL", config.helpUrl);
    read("AboutURL", config.aboutUrl);
    read("AutoUpZip", config.autoUpZip);
    read("RestRightBtn", config.restRightBtn);
    read("HasWebInfo", config.hasWebInfo);
    read("HasJBFX", config.hasJbfx);
    read("HasExDay", config.hasExDay);
    read("DiffVolMode", config.diffVolMode);
    read("AlwaysMovingInfo", config.alwaysMovingInfo);
    read("HasVOMB", config.hasVomb);
    read("AutoConnectVOMB", config.autoConnectVomb);
    if (const QString forum = file.Text("Other", "ForumURL"); !forum.isEmpty())
        config.forumUrl = forum;
    config.assistPages = ReadAssistPages(file);
    config.vitalButtons = ReadVitalButtons(file);
    g_shortRefreshHq = file.Int("Other", "ShortRefreshHQ");
    g_showRatings = file.Int("Other", "GPGrade");
}

// Relative to the installation, unless it is absolute.
QString LocalDataDirectory(const Profile& file)
{
    const QString path = file.Text("Other", "docpath", "zezevi\\").replace('\\', '/');
    return JoinPath(QDir(g_homeDir).filePath(path), {});
}

QString BranchListPath()
{
    return HomePath("userhost.cfg");
}

QString RememberedPasswordKey()
{
    return "ZARevi/RJinenp" + g_editionTitle;
}

} // namespace

QString ConnectConfigPath()
{
    return HomePath("connect.cfg");
}

void LoadConnectConfig()
{
    const Profile file(ConnectConfigPath());
    connect_config config;
    SectionReader(Profile(HomePath("mainver.cfg")), "VERSION")("MAINVERSION", config.mainVersion);
    ReadTitles(file);
    ReadLoginSwitches(file, config);
    ReadUserSwitches(file, config);
    ReadEdition(file, config);

    const bool usesLocalData = file.Int("Other", "UseLocalData");
    if (usesLocalData)
        g_dataDir = LocalDataDirectory(file);
    if (usesLocalData || config.littleFluxVersion || file.Int("Other", "ShareMode")) {
        config.externWt = 0;
        config.noAutoup = true;
    }
    if (config.verifyStyle == VerifyStyle::BrokerSoftware) {
        Profile broker(HomePath("buser.ini"));
        broker.SetText("user", "version", "kqv_welk");
        broker.Save();
    }

    g_connectConfig = config;
    g_proxySettings = LoadProxySettings(file, g_userDir);
    g_quoteHosts = ReadHostList(file, HostKind::Quote);
    g_infoHosts = ReadHostList(file, HostKind::Information);
    g_tradeHosts = ReadHostList(file, HostKind::Trading);
    g_dsHosts = ReadHostList(file, HostKind::Ds);
}

void SaveConnectSettings()
{
    Profile file(ConnectConfigPath());
    WritePrimaryHost(file, HostKind::Quote, g_quoteHosts.primary);
    WritePrimaryHost(file, HostKind::Ds, g_dsHosts.primary);
    file.SetText("USER", "UserName", g_sessionUser);
    file.SetInt("USER", "SavePass", g_connectConfig.savePass);
    file.Save();

    g_settings.lastLoginType = int(g_loginType);
    SaveSettingKeys({"SimpleMode", "NLB", "LastLoginType"});
}

void SavePrimaryQuoteHost()
{
    Profile file(ConnectConfigPath());
    WritePrimaryHost(file, HostKind::Quote, g_quoteHosts.primary);
    file.Save();
}

branch_list LoadBranchList()
{
    const Profile file(BranchListPath());
    branch_list list{{}, file.Int("YYBInfo", "PrimaryYYB")};
    const int count = std::min(file.Int("YYBInfo", "YYBNum"), kMaxBranches);
    for (int number = 1; number <= count; ++number)
        list.entries.push_back({LeftGbk(file.Text("YYBInfo", Format("YYBINFO_ID%02d", number), "00"), 10),
                                LeftGbk(file.Text("YYBInfo", Format("YYBINFO_STR%02d", number), "00"), 47)});
    return list;
}

void SavePrimaryBranch(int index)
{
    Profile file(BranchListPath());
    file.SetInt("YYBInfo", "PrimaryYYB", index);
    file.Save();
}

QString ReadRememberedPassword()
{
    QByteArray stored = UserValue(RememberedPasswordKey()).toByteArray();
    if (stored.startsWith(kProtectedMark)) {
        const QByteArray sealed = QByteArray::fromBase64(stored.sliced(kProtectedMark.size()));
        return FromGbk(UnprotectData(sealed).value_or(QByteArray()));
    }
    // The older form has every character code raised by one.
    for (char& character : stored)
        --character;
    return FromGbk(stored);
}

void SaveRememberedPassword(const QString& password)
{
    // A password that cannot be sealed is not kept, nor is the one before it, which might be of the older form.
    if (const std::optional<QByteArray> sealed = ProtectData(ToGbk(password)))
        SetUserValue(RememberedPasswordKey(), kProtectedMark.toByteArray().append(sealed->toBase64()));
    else
        ForgetRememberedPassword();
}

void ForgetRememberedPassword()
{
    SetUserValue(RememberedPasswordKey(), {});
}
