// Trimming and splitting of texts, the short lists kept in INI files, and keyword search.
#pragma once

#include <QStringList>

class Profile;

// Blanks, tabs and line breaks. A full-width space belongs to the text.
QString TrimWhitespace(QStringView text);
// Blanks only.
QString TrimSpaces(QStringView text);
QString RemoveBlanks(QString text);

// Splits at any of the delimiters and trims each field. An empty last field does not count.
QStringList SplitFields(QStringView text, int maximum, QStringView delimiters);
// From 1; empty when the text has fewer.
QString GetNthField(const QString& text, const QString& separator, int number);
// What follows the key and one separating character, up to the terminator. Empty without the key.
QString ExtractField(const QString& text, const QString& key, const QString& terminator);

// Items under keyPrefix01, keyPrefix02 ... with their count under a key of its own.
struct IniListKeys {
    QString section;
    QString keyPrefix;
    QString countKey;
};
// Without a count from 1 to `maximum`, reads `maximum` items, the missing ones empty.
QStringList ReadIniStringList(const Profile& profile, const IniListKeys& keys, int maximum);
void WriteIniStringList(Profile& profile, const IniListKeys& keys, const QStringList& items);
// A combo box's list after a text was entered: a new one comes first, a known one changes places with the first.
QStringList GetComboHistory(QStringList items, const QString& entered, int maximum);

constexpr int kMaxKeywords = 10;
// Of the last search in the company texts and in the news.
inline QStringList g_textKeywords;
inline QStringList g_newsKeywords;

bool TextHasAllKeywords(const QString& text, const QStringList& keywords);
bool FileMatchesKeywords(const QString& path, const QStringList& keywords);
