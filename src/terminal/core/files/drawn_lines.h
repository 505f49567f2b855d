// The lines, marks and notes that the user draws on K-line charts, kept in line.dat.
#pragma once

#include "platform/gbk.h"

#include <cstdint>
#include <vector>

// Also the tools' command ids.
enum DrawTool : int32_t {
    DT_NONE = 0,
    DT_SELECT = 4105, // ends drawing
    DT_SEGMENT = 4106,
    DT_LINE = 4107,
    DT_GOLDEN_SECTION = 4108,
    DT_PERCENT = 4109,
    DT_WAVE = 4110,
    DT_REG_BAND = 4111,
    DT_REG_BAND_EXT = 4112,
    DT_REG_LINE = 4113,
    DT_CYCLE = 4114,
    DT_FIBONACCI = 4115,
    DT_SPEED_RESIST = 4116,
    DT_GANN = 4117,
    DT_TEXT = 4118,
    DT_RECT = 4119,
    DT_ARC = 4120,
    DT_UP_MARK = 4121,
    DT_DOWN_MARK = 4122,
    DT_CHANNEL = 4123,
    DT_PARALLEL = 4124,
    DT_DELETE = 4125, // a command only
    DT_GOLDEN_PRICE = 4126,
    DT_GOLDEN_TARGET = 4127,
};

// The text of its button; empty for a number that is none of the above.
QString DrawToolName(DrawTool tool);
// How many anchors the record holds, 1 to 3.
int AnchorCount(DrawTool tool);

#pragma pack(push, 1)

// A bar is named by the first word of its kline_bar. Pixels count from the unit's origin, as last painted.
struct drawn_shape {
    uint32_t date1;
    float price1; // regression tools: the regression value there
    union {
        uint32_t date2;
        int32_t cycleBars;
        int32_t arcOrientation; // 100 opens up or down, -100 sideways
    };
    uint8_t reserved1[8];
    int32_t parallelTopY, parallelTopX, parallelBottomY, parallelBottomX;
    uint8_t reserved2[12];
    union {
        float price2;
        float arcFactor;
    };
    float arcVertex;
    uint8_t reserved3[16];
    float lowerEnd, lowerStart, upperEnd, upperStart; // the edges of a regression band
    uint8_t reserved4[172];
};

struct drawn_note {
    GbkText<201> text;
    uint8_t reserved[35];
    int32_t colorSet;
    int32_t paintedWidth;
    int32_t paintedHeight;
    int32_t fontSize; // 1-50
    uint32_t color;
    int32_t enteredWidth;
};

struct drawn_line {
    static constexpr float kVerticalSlope = 1e9f;

    drawn_line() : shape{} {}

    uint8_t market = 0;
    GbkText<8> code;
    GbkText<10> paneName; // "STANDK", or the pane's indicator
    uint16_t period = 0;
    DrawTool tool = DT_NONE;
    uint32_t date0 = 0;
    float price0 = 0;
    float slope = 0; // per bar
    union {
        drawn_shape shape;
        drawn_note note; // DT_TEXT
    };
    uint8_t hidden = 0;
};

#pragma pack(pop)
static_assert(sizeof(drawn_shape) == sizeof(drawn_note) && sizeof(drawn_line) == 298);

constexpr int kMaxDrawnLines = 5999;

// Of all securities, in the order of drawing.
inline std::vector<drawn_line> g_drawnLines;

void LoadDrawnLines();
void SaveDrawnLines();
