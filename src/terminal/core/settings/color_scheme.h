// The colour schemes: the built-in sets, the user's table in scheme.dat, and the colours that drawing uses now.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum class ColorSlot {
    Background = 0,
    Axis = 1, // axes and frames
    AxisText = 2,
    Up = 3, // rising bars and text
    DownBar = 4,
    Unchanged = 5,
    DownText = 6,
    Title = 7,
    OtherLine = 8,
    ChartText = 9,
    Highlight = 10, // a background
    DrawingTool = 11,
    Indicator1 = 12,
    Indicator2 = 13,
    Indicator3 = 14,
    Indicator4 = 15,
    Indicator5 = 16,
    Indicator6 = 17,
    Volume = 18,
    GridBackground = 21,
    GridLine = 22,
    GridSelection = 23,
    GridFixedText = 24,
    GridSortArrow = 25,
    GridUp = 26,
    GridDown = 27,
    GridUnchanged = 28,
    GridName = 29, // code and name
    GridVolume = 30,
    GridOther = 31, // also marks own stocks
    InfoText = 32,
    InfoBackground = 33,
    TreeText = 34,
    TreeBackground = 35,
};

// Colours are 0x00BBGGRR.
struct color_scheme {
    std::array<uint32_t, 36> colors{};

    uint32_t& operator[](ColorSlot slot) { return colors[size_t(slot)]; }
    uint32_t operator[](ColorSlot slot) const { return colors[size_t(slot)]; }
    bool operator==(const color_scheme&) const = default;
};
static_assert(sizeof(color_scheme) == 144);

enum class BuiltinScheme { GreenWhite, RedBlack, RedBlack2, Gold, SeaBlue, Classic };
color_scheme BuildBuiltinScheme(BuiltinScheme set);

// A line of the colour page. Some set two slots at once.
struct ColorItem {
    const char* caption;
    ColorSlot slot;
    std::optional<ColorSlot> twin;
};
std::span<const ColorItem> ColorItems();

struct named_scheme {
    QString name;
    color_scheme colors;
};

struct scheme_table {
    static constexpr int kMaxSchemes = 20;
    static constexpr int kMaxNameLength = 19;

    std::vector<named_scheme> schemes; // the first is the one that the colour page edits
    int current = 0;

    const color_scheme& Current() const { return schemes[current].colors; }
};

scheme_table BuiltinSchemeTable();

inline scheme_table g_colorSchemes = BuiltinSchemeTable();
// Start-up and the colour page copy the current scheme here.
inline color_scheme g_activeColors = g_colorSchemes.Current();

void LoadColorSchemes();
bool SaveColorSchemes();
