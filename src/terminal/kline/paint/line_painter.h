// The output lines of an indicator, each in its style.
#pragma once

#include "terminal/kline/paint/item_canvas.h"

void DrawOutputLines(const ItemCanvas& target);

// One for each of the item's lines: its own colour, or the next of the scheme's six within the pane.
std::vector<QColor> OutputLineColors(const kline_pane& pane, const kline_item& item);
