// The periods of the formula tools: a position in their period lists is the slot of a parameter's values, and stands
// for the period that the calculator loads.
#pragma once

#include "libs/formula/index_info.h"
#include "terminal/core/bars/completeness.h"

class QComboBox;

constexpr char kUnsupportedPeriodText[] = "暂不支持此周期,请选择其它周期!";

// 1分钟 and 多分钟 have no local files to run over.
constexpr bool IsRunnableSlot(int slot)
{
    return slot > 0 && slot < kPeriodSlotCount && slot != 8;
}

// 日线, 周线, 月线, 多日线, 季线 and 年线.
constexpr bool IsDayBasedSlot(int slot)
{
    return slot == 5 || slot == 6 || slot == 7 || slot == 9 || slot == 10 || slot == 11;
}

constexpr int PeriodCodeOfSlot(int slot)
{
    return slot >= 0 && slot < kPeriodSlotCount ? kPeriodCodeOfSlot[slot] : kPeriodCodeOfSlot[kDaySlot];
}

// The minute periods need the 5-minute files, the others the day files.
constexpr LocalData DataOfSlot(int slot)
{
    return slot >= 1 && slot <= 4 ? LocalData::Min5 : LocalData::Day;
}

// The twelve periods, 日线 chosen.
void FillPeriodCombo(QComboBox& combo);
