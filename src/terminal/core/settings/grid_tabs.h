// The tabs along the bottom of the quote grid, kept in hqtab.dat.
#pragma once

#include "platform/gbk.h"

#include <cstdint>
#include <vector>

enum class GridTabKind : uint8_t { Ordinary, AdditionalMarket };

#pragma pack(push, 1)
struct grid_tab_entry {
    static constexpr int kCommandMessage = 273;

    // Commands.
    static constexpr int kOpenMenu = 455;
    static constexpr int kFirstDsMarket = 9300;   // + the position in the market table
    static constexpr int kFirstUserBlock = 33896; // + the sector's number
    static constexpr int kMissingUserBlock = 33995;

    // Menu kinds.
    static constexpr int kRegionMenu = 16;
    static constexpr int kIndustryMenu = 17;
    static constexpr int kConceptMenu = -1;
    static constexpr int kUserBlockMenu = -3;
    static constexpr int kFirstDsGroupMenu = -4; // - the group's position

    GridTabKind kind = GridTabKind::Ordinary;
    GbkText<13> caption;
    int32_t message = kCommandMessage;
    int32_t command = 0;
    int32_t menuKind = 0;
    int32_t opensMenu = 0;
    int32_t listKind = -1; // for an additional market, the group's position
    int32_t reserved = 0;

    bool operator==(const grid_tab_entry&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(grid_tab_entry) == 38);

std::vector<grid_tab_entry> GetDefaultGridTabs();

inline std::vector<grid_tab_entry> g_gridTabs = GetDefaultGridTabs();

void LoadGridTabs(bool withAdditionalMarkets);
inline constexpr const char* kGridTabsNotSaved = "不能将分类标签设置存盘!";

// Leaves out the tabs of additional markets, which each load adds anew.
bool SaveGridTabs();

// After the user's sectors changed: binds their tabs to them again by caption, and saves. False when the file cannot
// take them; the tabs then stay as they were.
bool RelinkBlockTabs();
bool RenameBlockTab(int block, const QString& caption);
