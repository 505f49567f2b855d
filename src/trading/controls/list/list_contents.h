// What a list of the trading library shows, exports and prints.
#pragma once

#include "platform/format.h"
#include "trading/session/answers/field_values.h"

#include <QColor>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

struct list_column {
    QString title;
    ColumnMark mark = ColumnMark::None; // an unmarked column keeps the rows' order
    FieldAlignment alignment = FieldAlignment::Right;
    bool clickable = false; // a click on a cell is reported, and selects nothing
    bool link = false;      // the same, as a link (LinkClicked); the page gives it its colour
};

// How a request for the row went: Highlighted after a failure.
enum class RowMark { None, Done, Highlighted };

struct list_row {
    QStringList cells;
    QColor color = Qt::black;
    // The page's name for the row. It stays with the row however the list is sorted.
    int64_t key = 0;
    std::optional<bool> checked; // nothing for a row without a box
    bool enabled = true;         // a disabled row is grey, and a click on it does nothing
    std::map<int, QColor> cellColors;
    RowMark mark = RowMark::None;
};

struct money_amount {
    QString label;
    double value = 0;
};

// The funds of one currency, above a list of holdings.
struct money_line {
    QString currency; // six GBK bytes wide
    int decimals = 2; // US dollars have three
    std::vector<money_amount> amounts;

    QString Field(double value) const { return Format("%-13.*lf", decimals, value); }
    QString Text() const
    {
        QString text = currency + ':';
        for (const auto& [label, value] : amounts)
            text += ' ' + label + ':' + Field(value);
        return text;
    }
};

inline constexpr char kInTransitLabel[] = "在途";

struct list_contents {
    QString title = "查询";
    std::vector<list_column> columns;
    std::vector<list_row> rows;
    std::vector<money_line> money;
    bool printsMoney = false;
};
