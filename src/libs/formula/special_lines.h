// The special price charts. They are listed beside the indicators, but the chart paints them from the bars.
#pragma once

#include "libs/formula/index_info.h"

enum SpecialLine {
    SPECIAL_EQUVOL,
    SPECIAL_EQUK,
    SPECIAL_CAN,
    SPECIAL_OX,
    SPECIAL_OXHL,
    SPECIAL_TPO,
    SPECIAL_TBL,
    SPECIAL_TOW,
    kSpecialLineCount
};

extern const std::array<tag_INDEXINFO, kSpecialLineCount> g_specialLineIndicators;

// In any case; null when there is none.
const tag_INDEXINFO* FindSpecialLine(const QString& name);
