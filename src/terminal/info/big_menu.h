// The pages of the big-font menu: numbered items in large type, for users who work from the keyboard.
//
// An item opens another page, leaves a choice for the page it leads to, runs a function of the terminal or switches
// to the sector list. Only the items that lead somewhere in this installation are offered, numbered as they show.
#pragma once

#include "terminal/workspace/command_ids.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What an item does. The numbers of the pages are actions of their own.
enum MenuAction : int {
    kMenuMainPage = 0,
    kMenuPeriodPage = 4,   // the period chosen on it leads to the indicators of page 5
    kMenuChoosePeriod = 5, // value: a KLINE_PERIOD code
    kMenuIndicatorPage = 5,
    kMenuInfoPage = 8,       // the information categories, counted at run time
    kMenuChooseRanking = 13, // value: the ranking, 1-27
    kMenuRankingCategoryPage = 13,
    kMenuRunFunction = 30,  // value: what it runs, as the menu numbers it
    kMenuSectorList = 31,   // the sectors, shown in the quote list
    kMenuSectorCharts = 32, // the sectors, shown as several charts
};

constexpr int kBigMenuPageCount = 17;
constexpr int kMaxItemsPerColumn = 13;
constexpr int kMaxInfoMenuRows = 20;
constexpr int kIndicatorTextBytes = 20;
constexpr int kInfoTextBytes = 70;

struct menu_entry {
    QString text; // with its number
    int action = 0;
    int value = 0;

    bool operator==(const menu_entry&) const = default;
};

// What the installation offers, for the pages that depend on it.
struct menu_offer {
    // Whether an item that runs a function leads somewhere.
    std::function<bool(int value)> runs;
    // Name and description of each often-used indicator, for the technical-analysis page.
    QStringList indicators;
    // The information categories, then those of the three extras that are on.
    QStringList categories;
    std::vector<int> extras; // the values of the extras: kMenuFinanceTree, kMenuWebsite, kMenuExternal
    // Whether the quote list and the analysis view can show a sector.
    bool sectorsInList = true;
    bool sectorsAsCharts = true;
};

// Values of the information page after its categories.
constexpr int kMenuFirstInfoItem = 4300;
constexpr int kMenuFinanceTree = CMD_CJZX;
constexpr int kMenuWebsite = CMD_WEB_INFO;
constexpr int kMenuExternal = 33310;

QString PageTitle(int page);
// The items of the page that lead somewhere, numbered "1、" to "9、", then "10." on.
std::vector<menu_entry> BuildMenuPage(int page, const menu_offer& offer);

// The pages chosen so far, with the selection on each: at most ten, and any deeper one is not remembered.
class MenuBackStack {
public:
    static constexpr int kMaxPairs = 10;

    void Push(int page, int selection);
    // Empty when there is nothing to go back to.
    std::optional<std::pair<int, int>> Pop();
    void Clear() { m_pairs.clear(); }
    int Size() const { return int(m_pairs.size()); }

private:
    std::vector<std::pair<int, int>> m_pairs;
};

// They outlive the view, so that the menu comes back where it was left.
inline MenuBackStack g_menuBackStack;
inline void PushMenuPosition(int page, int selection)
{
    g_menuBackStack.Push(page, selection);
}

// The choices that the menu leaves for the pages it opens.
inline int g_menuPeriod = 4;          // a KLINE_PERIOD code; the day
inline int g_menuRankingKind = 202;   // 202-228
inline int g_multiStockCategory = -1; // 0-17, -1 none
inline int g_multiStockSector = -1;   // a range number, -1 none
