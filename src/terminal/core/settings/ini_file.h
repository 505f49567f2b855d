// Single keys of a settings file that has no loader of its own. Each call goes to the disk, so one of these may be
// kept for long; to read or write many keys at once, use Profile.
#pragma once

#include <QString>

class CIniFile {
public:
    void SetFile(const QString& path) { m_path = path; }
    // Serves the calls that name no section.
    void SetSection(const QString& section) { m_section = section; }

    int GetInt(const QString& key, int fallback, const QString& section = {}) const;
    QString GetString(const QString& key, const QString& fallback = {}, const QString& section = {}) const;
    bool WriteInt(int value, const QString& key, const QString& section = {}) const;

private:
    const QString& SectionOrDefault(const QString& section) const { return section.isEmpty() ? m_section : section; }

    QString m_path;
    QString m_section;
};
