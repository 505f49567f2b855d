// The order of a sorted list. Equal keys go by stock index, and descending is the exact reverse of ascending.
#pragma once

#include "terminal/grid/engine/grid_cell.h"

#include <functional>

struct GridSort {
    int column = 0; // the first column stands for no sort
    bool descending = false;

    bool IsSorted() const { return column != 0; }
    bool operator==(const GridSort&) const = default;
};

// Where the rows go whose key is REPORT_NO_VALUE.
enum class MissingKeys { Last, AsNumbers };

void SortByNumber(GridRows& rows, const std::function<double(const GridRow&)>& keyOf, bool descending,
                  MissingKeys missing = MissingKeys::Last);
// By the first twenty GBK bytes.
void SortByText(GridRows& rows, const std::function<QString(const GridRow&)>& textOf, bool descending);

// The stocks in their order, each with its position.
GridRows RowsOf(const StockList& stocks);
