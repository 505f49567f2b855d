// The typed functions that a K-line chart carries out, in whichever view it stands.
#pragma once

class CUnit;

// Periods, indicators, chart types and special charts.
bool IsKLineFunction(int function);
// Nothing for a unit of another type.
void RunKLineFunction(CUnit& unit, int function);

void PressKey(CUnit& unit, int key);
