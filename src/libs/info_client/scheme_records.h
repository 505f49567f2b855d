// The colours, fonts and menu style that the terminal hands to the information client and to outside modules.
#pragma once

#include "platform/gbk.h"

#include <array>
#include <cstdint>

struct tag_OP_Scheme_Color {
    // The entries that a receiver may look for by name.
    enum Entry {
        BACKGROUND = 0, // the information background for the information client
        CHART_TEXT = 2,
        AXIS = 3,
        UP = 5,
        DOWN_BAR = 6,
        DOWN_TEXT = 7,
        UNCHANGED = 8,
        TITLE = 10,
        INFO_TEXT = 18,
    };

    std::array<uint32_t, 40> colors; // 0x00BBGGRR
};
static_assert(sizeof(tag_OP_Scheme_Color) == 160);

struct tag_OP_Scheme_Font {
    struct Font {
        GbkText<40> name;
        int16_t size;
    };
    Font report;
    Font chart;
    Font info;
};
static_assert(sizeof(tag_OP_Scheme_Font) == 126);

struct tag_OP_Scheme_Menu {
    int16_t menuMode;
    int16_t extendXpStyle;
    int32_t reserved;
};
static_assert(sizeof(tag_OP_Scheme_Menu) == 8);

using SchemeEntry = void(tag_OP_Scheme_Color, tag_OP_Scheme_Font, tag_OP_Scheme_Menu);
