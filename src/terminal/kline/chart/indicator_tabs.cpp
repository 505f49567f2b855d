#include "terminal/kline/chart/indicator_tabs.h"

#include "terminal/core/settings/user_settings.h"

void IndicatorTabs::FillTabs()
{
    DeleteAllItems();
    AddItem({.text = "指标", .command = kChooseIndicator, .repeats = true});
    const QStringList names = g_settings.OftenUsedIndicators();
    for (int position = 0; position < names.size(); ++position)
        if (FindItemByName(names[position]))
            AddItem({.text = names[position], .command = kFirstOftenUsed + position, .repeats = true});
}

void IndicatorTabs::Follow(const kline_pane& pane)
{
    int tab = Count() - 1;
    while (tab > 0 && Item(tab).text != pane.items[0]->Name())
        --tab;
    SetCurSel(tab);
}
