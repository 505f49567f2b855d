#include "practice/servers.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <cerrno>

namespace practice {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kLoopbackWeb = "http://127.0.0.1:";

// Why a server could not listen, from what the system said of its last try.
QString CannotListen()
{
    const int error = errno;
    const char* why = error == EADDRNOTAVAIL               ? "本机的回环网络没有启用"
                      : error == EADDRINUSE                ? "没有空闲的端口"
                      : error == EMFILE || error == ENFILE ? "打开的文件太多"
                      : error == EACCES || error == EPERM  ? "拒绝访问"
                                                           : nullptr;
    return Format("不能在本机的回环地址 %s 上监听", kLoopback) + (why ? QString(": ") + why : QString());
}

} // namespace

Servers::Servers(const MarketOptions& options) : m_market(options)
{
    m_secondQuotes.Settings().loadPercent = 45;
    m_users.SetAccountCheck(std::bind_front(&Servers::IsTradePassword, this));
}

std::vector<Servers::Host> Servers::Hosts()
{
    return {{"HQHOST", "模拟行情主站一", &m_quotes},
            {"HQHOST", "模拟行情主站二", &m_secondQuotes},
            {"DSHOST", "模拟扩展市场主站", &m_ext},
            {"WTHOST", "模拟交易中心", &m_centre}};
}

bool Servers::IsTradePassword(const QString& account, const QString& password)
{
    for (centre::Customer& customer : m_centre.Customers()) {
        if (customer.FindFundAccount(account) || customer.FindHolder(account))
            return !password.isEmpty() && password == customer.tradePassword;
    }
    return false;
}

// The information host, and the assist bar's pages on it and on the web server, unless the installation has its own.
bool Servers::StartInformation(Profile& config, quint16 formerPort)
{
    if (!m_information.Listen(formerPort, true))
        return false;
    config.SetInt("INFOHOST", "HostNum", 1);
    config.SetInt("INFOHOST", "PrimaryHost", 0);
    config.SetText("INFOHOST", "HostName01", "模拟资讯主站");
    config.SetText("INFOHOST", "IPAddress01", kLoopback);
    config.SetInt("INFOHOST", "Port01", m_information.Port());
    config.SetInt("INFOHOST", "Info", 1);
    if (config.Int("Integrity", "ChatAreaNum") != 0 && !config.Text("Integrity", "ChatURL02").startsWith(kLoopbackWeb))
        return true;
    struct Page {
        const char* title;
        int kind;
        QString url;
    };
    const Page pages[] = {{"资讯", 4, {}},
                          {"网页", 0, m_web.Address()},
                          {"登录", 1, m_web.Address() + "?user=kqv_username"},
                          {"注册", 8, m_web.Address("register.html")},
                          {"评论", 5, {}}};
    config.SetInt("Integrity", "ChatAreaNum", int(std::size(pages)));
    for (int n = 1; n <= int(std::size(pages)); ++n) {
        const Page& page = pages[n - 1];
        config.SetText("Integrity", Format("ChatAreaStr%02d", n), page.title);
        config.SetInt("Integrity", Format("AreaType%02d", n), page.kind);
        config.SetText("Integrity", Format("ChatURL%02d", n), page.url);
    }
    // The login page's form: its two inputs, then the form itself.
    config.SetInt("Integrity", "URLDataNum03", 3);
    const std::pair<int, const char*> fields[] = {{0, "user"}, {0, "password"}, {2, "login"}};
    for (int field = 1; field <= 3; ++field) {
        config.SetInt("Integrity", Format("URLDataType_03_%02d", field), fields[field - 1].first);
        config.SetText("Integrity", Format("URLDataField_03_%02d", field), fields[field - 1].second);
    }
    return true;
}

// The pages that the trading library shows or hands to its host: the services folder's page, the two diagnoses and a
// holding's news. They are the first edition's, the practice installation's, whose broker's file this is.
bool Servers::ConfigureBrokerPages(const QString& homeDirectory, const Profile& config)
{
    constexpr int kPracticeEdition = 1;
    if (config.Int("Version", "NewJy", kPracticeEdition) != kPracticeEdition)
        return true;
    const QString userDirectory = JoinPath(homeDirectory, "T0002");
    const auto refuse = [this](const QString& path) {
        m_failure = Format("不能写入 %s: %s", path, FileErrorText());
        return false;
    };
    if (!EnsureDirectory(userDirectory))
        return refuse(userDirectory);
    const QString brokerPath = JoinPath(userDirectory, "yotr.cfg");
    Profile broker(brokerPath);
    const auto ours = [&](const char* section, const char* key) {
        const QString address = broker.Text(section, key);
        return address.isEmpty() || address.startsWith(kLoopbackWeb);
    };
    const std::pair<const char*, const char*> pages[] = {{"GPDiagnose", "diagnosis.html?code=xxxxx"},
                                                         {"ZHDiagnose", "account.html?who=@@@@@@@@"},
                                                         {"RelativeInfo", "related.html?code=xxxxxx"}};
    for (const auto& [section, page] : pages)
        if (ours(section, "URL"))
            broker.SetText(section, "URL", m_web.Address(page));
    if (broker.Int("WTURL", "URLNum") == 0 || ours("WTURL", "URL01")) {
        broker.SetInt("WTURL", "URLNum", std::max(broker.Int("WTURL", "URLNum"), 1));
        broker.SetText("WTURL", "URLName01", "券商服务");
        broker.SetText("WTURL", "URL01", m_web.Address("broker.html?who=@@@@@@@@"));
    }
    return broker.Save() || refuse(brokerPath);
}

bool Servers::Start(const QString& homeDirectory)
{
    const auto refuse = [this](const QString& why) {
        m_failure = why;
        return false;
    };
    m_centre.Configure(Profile(JoinPath(homeDirectory, "practice.cfg")));
    const QString configPath = JoinPath(homeDirectory, "connect.cfg");
    Profile config(configPath);
    const auto formerPort = [&, startedBefore = config.Int("Practice", "KeepPorts")](const char* section,
                                                                                     const QString& key) {
        return quint16(startedBefore ? config.Int(section, key) : 0);
    };
    config.SetInt("Practice", "KeepPorts", 1);
    m_centre.ListAccounts(config);
    QHash<QString, int> hostsInSection;
    for (const Host& host : Hosts()) {
        const int number = ++hostsInSection[host.section];
        if (!host.server->StartAt(formerPort(host.section, Format("Port%02d", number))))
            return refuse(CannotListen());
        config.SetInt(host.section, "HostNum", number);
        config.SetInt(host.section, "PrimaryHost", 0);
        config.SetText(host.section, Format("HostName%02d", number), host.name);
        config.SetText(host.section, Format("IPAddress%02d", number), kLoopback);
        config.SetInt(host.section, Format("Port%02d", number), host.server->Port());
    }
    if (!m_users.StartAt(formerPort("UserHost", "Port")))
        return refuse(CannotListen());
    config.SetText("UserHost", "IPAddress", kLoopback);
    config.SetInt("UserHost", "Port", m_users.Port());
    // The centre tells the trading library where the website checks its users.
    if (!m_website.Listen(quint16(formerPort("Practice", "WebsitePort")), true))
        return refuse(CannotListen());
    config.SetInt("Practice", "WebsitePort", m_website.Port());
    m_centre.Options().remoteSettings.SetInt("WTFUNC", "WZYHZC", 1);
    m_centre.Options().remoteSettings.SetText("WTCONTROL", "REGISTERURL",
                                              Format("http://%s:%d/verify?", kLoopback, m_website.Port()));
    if (!m_web.Listen(quint16(formerPort("Practice", "WebPort")), true))
        return refuse(CannotListen());
    config.SetInt("Practice", "WebPort", m_web.Port());
    if (config.Text("Other", "WebInfoURL").isEmpty() || config.Text("Other", "WebInfoURL").startsWith(kLoopbackWeb))
        config.SetText("Other", "WebInfoURL", m_web.Address());
    if (!StartInformation(config, formerPort("INFOHOST", "Port01")))
        return refuse(CannotListen());
    std::vector<quint16> neighbours{m_users.Port(), m_website.Port(), m_information.Port()};
    for (const Host& host : Hosts())
        neighbours.push_back(host.server->Port());
    m_web.SetNeighbours(std::move(neighbours));
    if (!config.Save())
        return refuse(Format("不能写入 %s: %s", configPath, FileErrorText()));
    return ConfigureBrokerPages(homeDirectory, config);
}

} // namespace practice
