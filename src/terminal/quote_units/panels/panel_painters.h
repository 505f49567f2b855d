// What stands under the title of a quote panel. Each painter starts at the sheet's y and leaves it below its last row.
#pragma once

#include "terminal/core/time/sessions.h"
#include "terminal/quote_units/panels/panel_sheet.h"

// `reduced` leaves the book out. Changes of the book are shown against `oldBook`.
void PaintStockPanel(PanelSheet& sheet, const stock_code_record& stock, const panel_values& values,
                     const OrderBook& oldBook, bool reduced);
void PaintBigStockPanel(PanelSheet& sheet, const stock_code_record& stock, const panel_values& values);
void PaintIndexPanel(PanelSheet& sheet, IndexScope scope, const panel_values& values, const index_panel_values& market,
                     bool big);
// The price and its change in large digits.
void PaintBigHeader(PanelSheet& sheet, const stock_code_record& stock, const panel_values& values);
void PaintDsPanel(PanelSheet& sheet, const stock_code_record& stock);
