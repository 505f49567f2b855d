// One thing that a pane shows: a security's bars, a special chart of them, or the output of a formula.
#pragma once

#include "libs/formula/calc_output.h"
#include "libs/formula/index_info.h"
#include "terminal/kline/geometry/bar_window.h"
#include "terminal/kline/geometry/value_scale.h"
#include "terminal/kline/series/bar_series.h"

// The first four are the calculator's kinds of formula.
enum class ItemKind {
    Indicator = FORMULA_INDICATOR,
    TradingSystem = FORMULA_SYSTEM,
    ColorKLine = FORMULA_COLOR_KLINE,
    SpecialLine = FORMULA_SPECIAL_LINE,
    Price = 35,
};

struct ItemKey {
    ItemKind kind = ItemKind::Price;
    int index = -1;     // among the formulas of its kind, or the special lines
    SecurityId overlay; // of a price line that is not the chart's own

    bool IsOverlay() const { return !overlay.code.isEmpty(); }
    // Null for a price line, and for a formula that there is not.
    const tag_INDEXINFO* Formula() const;

    bool operator==(const ItemKey&) const = default;
};

// An indicator or a special line.
std::optional<ItemKey> FindItemByName(const QString& name);

struct kline_item {
    explicit kline_item(const ItemKey& itemKey) : key(itemKey), formula(itemKey.Formula()) {}

    // "STANDK", "OVERLAPK", or the formula's.
    QString Name() const;
    bool HasStyle(uint32_t bits) const { return key.kind == ItemKind::Indicator && formula->style & bits; }
    // kCalcNoFloat where there is none.
    float Value(int line, int bar) const { return line < std::ssize(out) ? out[line].At(bar) : kCalcNoFloat; }
    // Whether a trading system's line gives its signal at the bar.
    bool Signals(int line, int bar) const
    {
        return HasCalcValue(Value(line, bar)) && std::abs(Value(line, bar)) > 0.1F;
    }
    // Of a trading system or a colour K-line: its name and what it is.
    QString Label() const;

    // Finds `range` over the shown bars.
    void ItemRange(const BarWindow& window);

    ItemKey key;
    const tag_INDEXINFO* formula; // null for a price line
    SharedBars bars;              // that it shows or was computed from; null while it is out of date
    CalcOutput out;
    ValueRange range; // empty for a trading system and a colour K-line
    int highBar = 0;  // the first shown bars at the two ends of a price line's range
    int lowBar = 0;
};

// Brings those up to date with the series that are not.
void ComputeItems(std::span<const std::unique_ptr<kline_item>> items, const BarSeries& series);
