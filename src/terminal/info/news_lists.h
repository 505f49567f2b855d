// The titles of the news view's local categories, found in the directories and list files that a feed fills, and the
// names under which the view keeps the server's titles and texts.
#pragma once

#include "terminal/core/settings/program_settings.h"

#include <QDate>

#include <vector>

enum NewsKind {
    kSingleNewsFile = 117,
    kNewsDayFiles = 118,
    kExchangeNews = 120,
    kNewsListFile = 124,
    kDatedNewsPattern = 125,
    kWeekNewsPattern = 126,
    kPatternNoText = 129,
    kUrgentNotice = 130,
};

constexpr int kMostLocalTitles = 500;
constexpr int kMostServerTitles = 256;

struct news_title {
    QString text;
    QString file; // beneath the category's directory; empty for a title without a text
};

// Today, or the Friday before on a weekend.
QDate NewsWorkingDay(QDate today);
// Where the files of a title lie: the directory of a pattern, or the category's own path.
QString NewsDirectoryOf(const info_menu_entry& category);
bool ShowsNoText(int kind);

// `number` is the category's two-digit number in the names of kind 124's list files.
std::vector<news_title> ListLocalTitles(const info_menu_entry& category, QDate workingDay, int number);

// info_cache/<YY><MMDD><NN>.LST for server category `server` (from 0) whose path is MMDD.
QString ServerTitleListPath(const info_menu_entry& category, int server, QDate today);
// The name of a server text in info_cache and in the title list: <MM><DD><NN><II>.TXT, II from 1.
QString ServerTextName(int server, int item, QDate today);
QByteArray FormatServerTitleList(const QStringList& titles, int server, QDate today);
// Each line of at least 12 characters: a name that ends in ".TXT", then the title.
std::vector<news_title> ParseServerTitleList(const QStringList& lines);

// A file name that a list names: no folder, drive or "..".
bool IsListedFileName(const QString& name);
