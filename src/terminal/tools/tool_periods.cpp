#include "terminal/tools/tool_periods.h"

#include <QComboBox>

void FillPeriodCombo(QComboBox& combo)
{
    combo.clear();
    for (const char* name : kPeriodSlotNames)
        combo.addItem(name);
    combo.setCurrentIndex(kDaySlot);
}
