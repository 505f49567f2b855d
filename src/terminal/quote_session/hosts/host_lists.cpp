#include "terminal/quote_session/hosts/host_lists.h"

#include "platform/format.h"

#include <algorithm>

namespace {

constexpr int kMaxTextWidth = 47;

// By HostKind.
constexpr struct {
    const char* section;
    uint16_t port;
} kKinds[] = {{"HQHOST", 7709}, {"INFOHOST", 7711}, {"WTHOST", 7708}, {"DSHOST", 7720}};

QString SectionOf(HostKind kind)
{
    return kKinds[size_t(kind)].section;
}

} // namespace

uint16_t DefaultPort(HostKind kind)
{
    return kKinds[size_t(kind)].port;
}

host_list ReadHostList(const Profile& file, HostKind kind)
{
    const QString section = SectionOf(kind);
    const int count = std::min(file.Int(section, "HostNum"), host_list::kMaxHosts);
    host_list list;
    for (int number = 1; number <= count; ++number)
        list.hosts.push_back({LeftGbk(file.Text(section, Format("HostName%02d", number)), kMaxTextWidth),
                              LeftGbk(file.Text(section, Format("IPAddress%02d", number)), kMaxTextWidth),
                              uint16_t(file.Int(section, Format("Port%02d", number), DefaultPort(kind)))});
    list.primary = std::max(0, std::min(file.Int(section, "PrimaryHost"), list.Count() - 1));
    return list;
}

void WriteHostList(Profile& file, HostKind kind, const host_list& list)
{
    if (list.hosts.empty())
        return;
    const QString section = SectionOf(kind);
    file.SetInt(section, "HostNum", list.Count());
    for (int number = 1; const host_entry& host : list.hosts) {
        file.SetText(section, Format("HostName%02d", number), host.name);
        file.SetText(section, Format("IPAddress%02d", number), host.address);
        file.SetInt(section, Format("Port%02d", number++), host.port);
    }
}

void WritePrimaryHost(Profile& file, HostKind kind, int primary)
{
    file.SetInt(SectionOf(kind), "PrimaryHost", primary);
}

verification_settings ReadVerificationSettings(const Profile& file)
{
    return {.remoteVerify = file.Int("UserHost", "RemoteVerify") != 0,
            .reVerifySpan = file.Int("UserHost", "ReVerifySpan", verification_settings().reVerifySpan),
            .denyInfo = file.Int("UserHost", "DenyInfo") != 0};
}

void CopyHostLists(const Profile& from, Profile& to)
{
    for (const HostKind kind : {HostKind::Quote, HostKind::Information, HostKind::Trading, HostKind::Ds})
        WriteHostList(to, kind, ReadHostList(from, kind));
    if (const std::vector<relay_host> relays = ReadRelayHosts(from); !relays.empty())
        WriteRelayHosts(to, relays);
    if (const verification_settings verification = ReadVerificationSettings(from); verification.remoteVerify) {
        to.SetInt("UserHost", "ReVerifySpan", verification.reVerifySpan);
        to.SetInt("UserHost", "DenyInfo", verification.denyInfo);
    }
}
