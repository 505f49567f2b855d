// Numbered lists in an INI file, in which the login remembers accounts.
#pragma once

#include <QStringList>

#include <vector>

class Profile;

struct numbered_list_keys {
    QString section;
    QString countKey;
    QString itemPrefix; // the items are prefix01, prefix02, ...
};

QStringList ReadNumberedIniList(const Profile& file, const numbered_list_keys& keys, int maximum);
void WriteNumberedIniList(Profile& file, const numbered_list_keys& keys, const QStringList& items);

struct history_entry {
    QString text;
    int data = 0;
};

// A combo box's entries as "text,data", the current one first. When it is among them it changes places with the first.
QStringList SaveComboHistory(std::vector<history_entry> entries, history_entry current, int maximum);
