// The four pages of the trading settings. Each shows the values in effect when it is made.
#pragma once

#include "trading/session/settings/trade_settings.h"
#include "trading/window/folders/function_folders.h"

#include <QWidget>

class CSettingsPage : public QWidget {
public:
    // Puts what the page shows into `settings`.
    virtual void Save(trade_settings& settings) const = 0;
};

CSettingsPage* MakeSysParamPage();
CSettingsPage* MakePriceLimitPage();
CSettingsPage* MakeAutoStrategyPage();
// `functions` are the choices for the start page.
CSettingsPage* MakeTreeStylePage(std::vector<function_entry> functions);

void TellSettingsNotSaved();
