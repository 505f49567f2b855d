// The special charts of the bars, and the two formulas' styles that take the place of their lines.
#pragma once

#include "terminal/kline/paint/item_canvas.h"

void DrawSpecialLine(const ItemCanvas& target);
// The first line as dots, coloured by their side of the close.
void DrawDotLine(const ItemCanvas& target);
// The first line against the second.
void DrawXYLine(const ItemCanvas& target);
