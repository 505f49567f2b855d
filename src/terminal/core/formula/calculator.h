// The terminal's one formula calculator.
#pragma once

#include "libs/formula/calc_interface.h"

inline CalcInterface g_calculator;

// Loads the user's formula settings and lets the calculator fetch the terminal's data. Call it once the
// directories are set. After a failure the calculator still works, with its defaults.
bool InitFormulaCalculator();

// Keeps the user's formula settings. When they cannot be written, the user is told that they last for this run only.
bool SaveFormulaSettings();
