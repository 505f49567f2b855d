// What the text typed into the keyboard spirit may stand for.
#pragma once

#include <QString>

#include <span>
#include <vector>

struct TypedMatch {
    // With what `index` is a position in.
    enum class Kind {
        Security,     // the stock indexes of Shenzhen and Shanghai
        FormerName,   // g_stockInfo.GetAllFormerNames()
        Function,     // FunctionShortcuts()
        Layout,       // g_customLayouts
        Indicator,    // g_listIndicators()
        DsMarket,     // g_dsMarkets
        CommandWord,  // CommandWords()
        Block,        // the numbers of BlockId
        Region,       // RegionNames() and RegionKeys()
        Industry,     // IndustryNames() and IndustryKeys()
        Concept,      // g_conceptSectors
        SpecialChart, // SpecialCharts()
        DsSecurity,   // g_stockTable->DsRecords()
    };

    Kind kind;
    int index;

    bool operator==(const TypedMatch&) const = default;
};

enum class MatchScope { SecuritiesOnly, Everything };

// In the order in which to offer them: functions and sectors, then at most `maxSecurities` securities, by code or by
// the initials of a present or former name. Case does not matter.
std::vector<TypedMatch> MatchTypedInput(const QString& text, MatchScope scope, int maxSecurities);

// Whether the candidate starts as typed, allowing for "?" and for the initials that speakers confuse.
bool MatchInitials(const QString& candidate, const QString& typed);

// The additional market at position i is typed as this number plus i.
constexpr int kFirstDsMarketKey = 301;

struct SpecialChart {
    const char* key;
    const char* name;
};
std::span<const SpecialChart> SpecialCharts();
// The styles of the main chart.
std::span<const char* const> CommandWords();
std::span<const char* const> RegionKeys();
std::span<const char* const> IndustryKeys();
