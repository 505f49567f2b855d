// What the information side offers: the providers and trees of kqvinfo.ini, the broker's web pages of connect.cfg,
// and the recent searches.
#pragma once

#include <QStringList>

#include <array>
#include <vector>

struct info_provider {
    int id = 0;
    QString name;

    bool operator==(const info_provider&) const = default;
};

inline std::vector<info_provider> g_infoCompanies;
inline std::vector<info_provider> g_infoBranches;
inline bool g_expandAllInfoTree = true;

void LoadInfoCompanies();

struct info_tree_node {
    int id = 0;
    QString caption; // ends in "*" when the node needs more than the lowest right
    QString url;
    QString file;
    int level = 1;
};
using info_tree = std::vector<info_tree_node>;

// Only the nodes that a user of this level may open.
info_tree LoadInfoTreeNodes(int tree, int userLevel);

struct web_page {
    QString caption;
    QString url;
};

struct web_page_list {
    QString title;
    std::vector<web_page> pages;
};

// The second list has pages only when the first has.
inline std::array<web_page_list, 2> g_webPageLists;

void LoadWebPageLists();

// The texts of at most ten searches, in the file's order.
QStringList LoadRecentSearches();
// Puts the text first, once; the oldest falls off. The information client's search writes them.
bool RememberRecentSearch(const QString& text);
