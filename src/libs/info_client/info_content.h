// What the information client shows in its areas: the columns of an area, the titles of a column or of a search,
// and the text under a title. They come from the information host and are kept in a folder of the user's, so that
// what was read once is there again offline, or while the host is silent or the line is down.
//
// Every answer is plain GBK text and stays text: nothing in it names a file, a program or a place to go.
#pragma once

#include "libs/info_client/info_client.h"

#include <QObject>

#include <optional>

// Area 0 is the financial-news view, areas 1-3 the information pages of the assist bar.
constexpr int kInfoAreaCount = 4;
// The start function of an area: its first column.
constexpr int kInfoStartFunction = 1;
// The titles that one answer holds, at most, as the frame's list of them does.
constexpr int kMaxInfoTitles = 350;
// Of one answer. A longer one is refused, and what was kept before stays.
constexpr qsizetype kLongestInfoAnswer = 4 * 1024 * 1024;
// Seconds that a silent host is given.
constexpr int kInfoAnswerSeconds = 20;

struct info_column {
    int function;
    QString name;
};

struct info_query {
    enum class Kind { Columns, Titles, Search, Text };
    Kind kind = Kind::Columns;
    int area = 0;     // Columns
    int function = 0; // Titles
    QString search;   // Search
    int date = 0;     // Text: the title's date and time name it
    int time = 0;

    bool operator==(const info_query&) const = default;
};

struct info_answer {
    enum class Source { Host, Kept, None };
    Source source = Source::None;
    QByteArray body; // GBK
    // Why the host's own answer is missing; empty when it came.
    QString problem;
};

class InfoContent : public QObject {
    Q_OBJECT
signals:
    // Once for each INFO_Ask, later, from the event loop.
    void Answered(const info_query& query, const info_answer& answer);
};
InfoContent* INFO_Content();

// The host ("127.0.0.1", 7711) and the folder where answers are kept. An empty host leaves only what was kept.
void INFO_SetHost(const QString& host, quint16 port, const QString& keepFolder);
// Online, the host is asked; offline (INFO_DisConnect), only what was kept answers.
void INFO_Ask(const info_query& query);

// The readers of the answers' lines: "function|name" and "yyyymmdd|hhmmss|title". Lines that do not fit are left out.
std::vector<info_column> ParseInfoColumns(QByteArrayView body);
std::vector<ext_info_title> ParseInfoTitles(QByteArrayView body);
