// The order and widths of the grids' columns, and the loading and saving of the small fixed-layout files: these,
// the warning settings and the K-line chart's block.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int kGridColumnCount = 110; // column ids are 0-109

// A list's ids may be changed, but not its length: the files are read by it.
using ColumnList = std::vector<int32_t>;

struct grid_column_lists {
    ColumnList initial; // until a grid is given its first list
    ColumnList main;
    // Of the additional markets, by their column set.
    ColumnList dsSet2;
    ColumnList dsSet6;
    ColumnList dsSet4;
    ColumnList dsSet3; // futures
    ColumnList dsSet5;

    bool operator==(const grid_column_lists&) const = default;
};

// In characters, by column id.
using ColumnWidths = std::array<float, kGridColumnCount>;

grid_column_lists DefaultColumnLists();
ColumnWidths DefaultColumnWidths();

inline grid_column_lists g_gridColumnLists = DefaultColumnLists();
inline ColumnWidths g_gridColumnWidths = DefaultColumnWidths();
// The order that the option pages edit. Only its first 50 ids are kept between runs.
inline ColumnList g_gridColumnOrder = g_gridColumnLists.main;
// user_fx.dat, which the K-line chart copies whole.
inline std::array<char, 576> g_klineUserBlock{};

// What is missing or damaged takes its default.
void LoadColumnFiles();
// A file that cannot be written keeps its old content.
void SaveColumnFiles();
