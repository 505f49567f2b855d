// The securities that a K-line chart shows over its own. The caller refreshes the chart afterwards.
#pragma once

#include "terminal/kline/chart/kline_chart.h"

// The user's choice: warns of missing local data, and offers the percentage axis.
void AddChosenOverlay(KLineChart& chart, const stock_code_record& record);
// Brings the chart in line with g_overlayMemory. With `ask`, it offers the percentage axis.
void ApplyRememberedOverlays(KLineChart& chart, bool ask);
// For the next chart, when this one closes.
void RememberOverlays(const KLineChart& chart);
