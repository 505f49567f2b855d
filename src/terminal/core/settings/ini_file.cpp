#include "terminal/core/settings/ini_file.h"

#include "platform/gbk.h"
#include "platform/profile.h"

int CIniFile::GetInt(const QString& key, int fallback, const QString& section) const
{
    return Profile(m_path).Int(SectionOrDefault(section), key, fallback);
}

QString CIniFile::GetString(const QString& key, const QString& fallback, const QString& section) const
{
    constexpr int kMaxLength = 999;
    return LeftGbk(Profile(m_path).Text(SectionOrDefault(section), key, fallback), kMaxLength);
}

bool CIniFile::WriteInt(int value, const QString& key, const QString& section) const
{
    Profile profile(m_path);
    profile.SetInt(SectionOrDefault(section), key, value);
    return profile.Save();
}
