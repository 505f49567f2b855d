// A security's bars as candles, bars, a close line, a tower line or columns of noughts and crosses.
#pragma once

#include "terminal/kline/paint/item_canvas.h"

// The setting MainZb.
enum class MainChartType { Candles, Bars, CloseLine, CloseDots, Tower };

// For the own price line in any pane, and for an overlay.
void DrawPriceItem(const ItemCanvas& target, MainChartType type);
void DrawTowerLine(const ItemCanvas& target);

// Each has its own, by their order.
QColor OverlayColor(const KLineChart& chart, const kline_item& overlay);
// By the close against the open.
QColor GetBarColour(const kline_bar& bar);
