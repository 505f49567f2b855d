// The commands that only the quote list carries out.
#pragma once

#include "terminal/workspace/menus.h"

#include <span>

enum QuoteListCommand : int {
    CMD_FIRST_SORT = 31977,        // one for each of SortFunctions
    CMD_FIRST_REPLACEMENT = 32100, // one for each column id from kPrevCloseColumn
    CMD_REMOVE_FROM_LIST = 32797,
    CMD_FIRST_STATISTIC = 33644, // plus a Statistic
    CMD_STATISTICS_SETTINGS = 33649,
};

constexpr int kReplacementCount = 48;
constexpr int kFirstSortFunction = 201;

struct SortFunction {
    int columnId;
    bool descending = true;
};
// By function code, from kFirstSortFunction. The first stands for no sort.
std::span<const SortFunction> SortFunctions();
