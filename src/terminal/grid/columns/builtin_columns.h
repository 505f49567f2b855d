// The built-in columns of the quote list: for each id its caption, its value, and how that is written and coloured.
#pragma once

#include "terminal/grid/engine/grid_cell.h"

#include <array>
#include <optional>

// Those that are named anywhere but in the table.
enum ColumnId : int {
    kUnknownColumn = -1,
    kCodeColumn = 0,
    kNameColumn = 1,
    kPrevCloseColumn = 2,
    kLastColumn = 6,
    kBidColumn = 7,
    kAskColumn = 8,
    kVolumeColumn = 9,
    kChangePercentColumn = 14,
    kEarningsRatioColumn = 17, // outside Shenzhen and Shanghai, the open interest
    kFirstBidColumn = 25,
    kFirstAskColumn = 26,
    kFirstFinanceColumn = 50,
    kInitialsColumn = 88,
    kFirstDataColumn = 110, // of a stock group, by their position in it
    kFirstFormulaColumn = 220,
};

// What the columns need to know beyond the security.
struct ColumnContext {
    bool marksOwnStocks = true;
    // By MARKET_SZ and MARKET_SH.
    std::array<float, 2> indexChange{};
    std::array<int, 2> elapsedMinutes{};

    static ColumnContext Now(bool marksOwnStocks);
};

struct QuoteRow {
    const stock_code_record& record;
    const ColumnContext& context;
    const quote_snapshot& quote; // where the table keeps it
};

// A cell without a number may still have a place in the order: a stock that has not traded counts as unchanged.
struct Quantity {
    Quantity() = default;
    Quantity(double number, bool isShown = true) : value(number), shown(isShown) {}
    static Quantity SortedAsZero() { return {0, false}; }

    double value = REPORT_NO_VALUE;
    bool shown = false;
};

enum class TextForm {
    Words,
    Price, // with the security's decimals
    Fixed0,
    Fixed2,
    Fixed3,
    Fixed4,
    Integer,
    Volume,
    Amount,
    HundredMillions,
};

enum class Tint { Level, Other, Volume, Name, Up, Down, AgainstClose, BySign, ByTrade };

struct CellStyle {
    TextForm form;
    Tint tint;
};

QString FormatCellNumber(double value, TextForm form, int decimals);
ColorSlot GetTintColor(Tint tint, double value, double close);

// All of these take an id from 0 to 109.
QString GetColumnCaption(int id);
CellStyle GetColumnStyle(int id);
bool IsColumnLeftAligned(int id);
Quantity GetColumnValue(int id, const QuoteRow& row);
GridCell GetColumnCell(int id, const QuoteRow& row, int decimals);
// Without units, and with more decimals.
QString GetColumnExportText(int id, const QuoteRow& row, int decimals);

// A built-in column as a stock group names it, such as "$ZQDM".
struct catalogue_field {
    const char* key;
    int id;
    const char* caption = nullptr; // where it is not the column's own

    QString Caption() const { return caption ? caption : GetColumnCaption(id); }
};
const catalogue_field* LookupCatalogueField(const QString& key);
