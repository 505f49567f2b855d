// The search of the local texts by keywords, shared by the company-information and the news views: the dialog that
// takes the search text, the result files that carry the hits, and the dialog that lists them.
#pragma once

#include "platform/gbk.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QRadioButton;
class QTreeWidget;

// The trimmed pieces between "+", at most kMaxKeywords; empty pieces are dropped, so that a+ or a++b mean a or a, b.
QStringList SplitSearchText(const QString& text);

// The start of tmp/TxtFind.dat and tmp/NewsFind.dat.
struct [[gnu::packed]] search_result_header {
    GbkText<255> text; // the search text as typed, trimmed
};
static_assert(sizeof(search_result_header) == 255);

struct [[gnu::packed]] text_search_record {
    int8_t type; // the company-information source
    GbkText<256> path;
};
static_assert(sizeof(text_search_record) == 257);

struct [[gnu::packed]] news_search_record {
    int8_t category; // a local category, or the count of them for the information cache
    GbkText<256> path;
    uint8_t unused257;
};
static_assert(sizeof(news_search_record) == 258);

enum class SearchKind { Texts, News };
QString SearchResultPath(SearchKind kind);
constexpr int kMostSearchResults = 500;

// A search's hits. A path longer than its field would be cut into another file's name, so it is left out.
struct search_results {
    QString text;
    std::vector<text_search_record> texts;
    std::vector<news_search_record> news;

    bool Add(int source, const QString& path);
    bool Save(SearchKind kind) const;
};
// At most kMostSearchResults; nothing when the file is missing or shorter than its header.
std::optional<search_results> ReadSearchResults(SearchKind kind);

// Where a search of all local texts looks: one file, or the files of a folder that match a pattern.
struct search_place {
    int source;        // the type or category that a hit is listed under
    QString name;      // for the progress window
    QString directory; // with the pattern, when `file` is empty
    QString pattern = "*.*";
    QString file;
};

// The whole search command: the dialog, and for its second scope the walk through the places under a progress
// window of `steps`. The keywords that the user gave replace `keywords`. Nothing when the user cancelled; else
// whether the walk found anything, after which the hits are in the result file of the kind.
std::optional<bool> RunTextSearch(SearchKind kind, const QStringList& scopeCaptions,
                                  const std::vector<search_place>& places, int steps, QStringList& keywords,
                                  QWidget* parent);

// "资料检索". The caller gives the two scope captions.
class CTextSearchDlg : public QDialog {
    Q_OBJECT
public:
    CTextSearchDlg(const QString& scope0, const QString& scope1, QWidget* parent = nullptr);

    QString SearchText() const { return m_text; }
    QStringList Keywords() const { return m_keywords; }
    int Scope() const;

    void accept() override;

private:
    QComboBox* m_combo;
    QRadioButton* m_scopes[2];
    QString m_text;
    QStringList m_keywords;
};

// "检索结果": the hits of the last search of the kind. After OK, the chosen row and its record.
class CSearchResultDlg : public QDialog {
    Q_OBJECT
public:
    CSearchResultDlg(SearchKind kind, QWidget* parent = nullptr);

    int ChosenRow() const { return m_chosen; }
    const search_results& Results() const { return m_results; }

    void accept() override;

private:
    SearchKind m_kind;
    search_results m_results;
    QLabel* m_title;
    QTreeWidget* m_list;
    int m_chosen = -1;
};

// The rows chosen last in each kind; a new search sets its kind's back to -1.
inline int g_lastTextResultRow = -1;
inline int g_lastNewsResultRow = -1;

// The function code of the information client that runs recent search n again (LoadRecentSearches).
constexpr int kFirstRecentSearchFunction = 989;
constexpr int kMostRecentSearches = 10;

// "最近检索设置": the recent searches. After OK, the function code of the one chosen.
class CRecentSearchDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRecentSearchDlg(QWidget* parent = nullptr);

    int Result() const { return m_result; }
    void accept() override;

private:
    QTreeWidget* m_list;
    int m_result = kFirstRecentSearchFunction;
};
