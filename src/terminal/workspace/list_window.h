// What the sector and export commands ask of the quote list or report that is in front.
#pragma once

#include "terminal/core/securities/ranges.h"

#include <optional>

// A category or an additional market by its kind; a sector by its range number; a stock group by both.
struct ListId {
    static constexpr int kFirstGroupKind = 100;

    int kind = kCategoryAShares;
    int argument = kRangeCategory;

    static constexpr ListId Sector(int range) { return {kNoCategory, range}; }
    static constexpr ListId Group(int position, int item) { return {kFirstGroupKind + position, item}; }

    bool IsSector() const { return kind == kNoCategory; }
    // A category or a sector.
    bool IsOrdinary() const { return kind < kCategoryFirstDsMarket; }
    bool IsDsMarket() const { return !IsOrdinary() && !IsGroup(); }
    bool IsGroup() const { return kind >= kFirstGroupKind; }
    // Positions in g_dsMarkets and g_stockGroups.
    int DsPosition() const { return kind - kCategoryFirstDsMarket; }
    int GroupPosition() const { return kind - kFirstGroupKind; }

    bool operator==(const ListId&) const = default;
};

// A spreadsheet is text in which a code keeps its leading zeros.
enum class ExportFormat { Text, Spreadsheet, Picture };

struct ExportRequest {
    QString path;
    ExportFormat format = ExportFormat::Text;
    bool allData = false; // every row and column, and not just those of the screen
};

// After changing a sector, send UM_BLOCK_CONTENTS_CHANGED to the view in front.
class ListWindow {
public:
    virtual ListId GetListType() const = 0;
    virtual StockList GetScreenStocks() const = 0;
    // The name to propose for the file. Nothing, after telling the user, for a list that cannot be exported.
    virtual std::optional<QString> OfferExport() const = 0;
    // Tells the user how it went, and offers to open the file.
    virtual bool Export(const ExportRequest& request) = 0;

protected:
    ~ListWindow() = default;
};

// The active unit of the view in front, if that is a list.
ListWindow* ActiveListWindow();
