#include "libs/proxy/proxy_settings.h"

#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/paths.h"
#include "platform/user_store.h"

namespace {

constexpr char kProxySection[] = "PROXY";
constexpr char kRelaySection[] = "KQVPROXY";
constexpr size_t kMaxRelays = 10;
constexpr int kRelayTextWidth = 49;
constexpr QLatin1String kProtectedMark("protected:");

QString SettingsPath(const QString& userDirectory)
{
    return JoinPath(userDirectory, "usercomm.ini");
}

// IP, IP2, IP3 and so on.
QString RelayKey(const QString& name, size_t index)
{
    return index == 0 ? name : name + QString::number(index + 1);
}

// A value without the mark was stored in the clear by an earlier installation.
QString RevealPassword(const QString& stored)
{
    if (stored.startsWith(kProtectedMark)) {
        if (const auto plain = UnprotectData(QByteArray::fromBase64(stored.mid(kProtectedMark.size()).toLatin1())))
            return QString::fromUtf8(*plain);
    }
    return LeftGbk(stored, proxy_settings::kMaxTextWidth);
}

std::optional<QString> ProtectPassword(const QString& password)
{
    if (password.isEmpty())
        return QString();
    const auto sealed = ProtectData(password.toUtf8());
    return sealed ? std::optional<QString>(kProtectedMark + QString::fromLatin1(sealed->toBase64())) : std::nullopt;
}

proxy_settings ReadUserChoices(const Profile& profile)
{
    proxy_settings settings;
    const int kind = profile.Int(kProxySection, "SockType", int(settings.kind));
    settings.kind = kind >= 0 && kind <= int(ProxyKind::Http) ? ProxyKind(kind) : ProxyKind::Socks4;
    settings.hasProxy = profile.Int(kProxySection, "HasProxy") != 0;
    settings.port = uint16_t(profile.Int(kProxySection, "ProxyPort", settings.port));
    settings.address = LeftGbk(profile.Text(kProxySection, "ProxyIP"), proxy_settings::kMaxTextWidth);
    settings.user = LeftGbk(profile.Text(kProxySection, "ProxyUser"), proxy_settings::kMaxTextWidth);
    settings.password = RevealPassword(profile.Text(kProxySection, "ProxyPass"));
    settings.useRelay = profile.Int(kRelaySection, "buse") != 0;
    return settings;
}

} // namespace

host_address proxy_settings::Relay() const
{
    if (size_t(primaryRelay) >= relays.size())
        return {};
    return {relays[primaryRelay].address, relays[primaryRelay].port};
}

std::vector<relay_host> ReadRelayHosts(const Profile& hosts)
{
    std::vector<relay_host> relays;
    for (size_t i = 0; i < kMaxRelays; ++i) {
        const QString address = LeftGbk(hosts.Text(kRelaySection, RelayKey("IP", i)), kRelayTextWidth);
        if (address.isEmpty())
            break;
        relays.push_back({LeftGbk(hosts.Text(kRelaySection, RelayKey("Desc", i)), kRelayTextWidth), address,
                          uint16_t(hosts.Int(kRelaySection, RelayKey("Port", i), relay_host::kDefaultPort))});
    }
    return relays;
}

void WriteRelayHosts(Profile& hosts, const std::vector<relay_host>& relays)
{
    for (size_t i = 0; i < std::min(relays.size(), kMaxRelays); ++i) {
        hosts.SetText(kRelaySection, RelayKey("IP", i), relays[i].address);
        hosts.SetText(kRelaySection, RelayKey("Desc", i), relays[i].description);
        hosts.SetInt(kRelaySection, RelayKey("Port", i), relays[i].port);
    }
}

proxy_settings LoadProxySettings(const Profile& connectCfg, const QString& userDirectory)
{
    const Profile choices(SettingsPath(userDirectory));
    proxy_settings settings = ReadUserChoices(choices);
    settings.relaysOffered = connectCfg.Int(kRelaySection, "HasKqvProxy") != 0;
    settings.useRelay = settings.useRelay && settings.relaysOffered;
    settings.relays = ReadRelayHosts(connectCfg);
    if (const int primary = choices.Int(kRelaySection, "Primary"); size_t(primary) < settings.relays.size())
        settings.primaryRelay = primary;
    return settings;
}

bool SaveProxySettings(const proxy_settings& settings, const QString& userDirectory)
{
    const std::optional<QString> password = ProtectPassword(settings.password);
    if (!password)
        return false;

    Profile choices(SettingsPath(userDirectory));
    choices.SetInt(kProxySection, "HasProxy", settings.hasProxy);
    choices.SetInt(kProxySection, "SockType", int(settings.kind));
    choices.SetInt(kProxySection, "ProxyPort", settings.port);
    choices.SetText(kProxySection, "ProxyIP", settings.address);
    choices.SetText(kProxySection, "ProxyUser", settings.user);
    choices.SetText(kProxySection, "ProxyPass", *password);
    if (settings.relaysOffered) {
        choices.SetInt(kRelaySection, "buse", settings.useRelay);
        choices.SetInt(kRelaySection, "Primary", settings.primaryRelay);
    }
    return choices.Save();
}

void CopyProxySettings(const Profile& connectCfg, const QString& userDirectory)
{
    proxy_settings defaults = ReadUserChoices(connectCfg);
    defaults.relaysOffered = true; // the switch is copied whether or not it can take effect yet
    if ((defaults.hasProxy || defaults.useRelay) && !FileExists(SettingsPath(userDirectory)))
        SaveProxySettings(defaults, userDirectory);
}
