#include "shell/shell_files.h"

#include "libs/proxy/proxy_settings.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"

int shell_installation::BrokerNumber() const
{
    return Profile(ConnectCfgPath()).Int("Version", "NewJy", 1);
}

void PrepareShellFiles(const shell_installation& installation)
{
    const QString& home = installation.home;
    EnsureDirectory(installation.UserDirectory());
    if (const QString updater = FindProgramFile(home + "renew1.exe"); !updater.isEmpty())
        RenameFile(updater, home + (updater.endsWith(".exe", Qt::CaseInsensitive) ? "renewex.exe" : "renewex"));

    for (const char* name : {"syscomm.ini", "usercomm.ini"}) {
        const std::optional<QByteArray> settings = ReadFile(home + name);
        if (settings && SaveFile(installation.UserDirectory() + name, *settings))
            RemoveFile(home + name);
    }
    CopyProxySettings(Profile(installation.ConnectCfgPath()), installation.UserDirectory());
}
