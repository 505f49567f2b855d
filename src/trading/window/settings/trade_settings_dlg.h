// The dialog of the user's trading settings.
#pragma once

#include "trading/window/folders/function_folders.h"

class QWidget;

// Modal. OK saves the settings and puts them into effect. `functions` are the choices for the start page.
void RunTradeSettingsDlg(const std::vector<function_entry>& functions, QWidget* parent);
