// The rules of a security's prices: decimals, the day's average and limits, and the measures of a warrant.
#pragma once

#include "terminal/core/securities/records.h"

// For display, 0 to 3.
int GetPriceDecimals(const stock_code_record* record);
// Lists, dialogs and charts show a price with three decimals when the security has three, else with two.
int ShownPriceDecimals(const stock_code_record* record);
// In those decimals, right-aligned in a text of `width` when it is above 0. The record may be null.
QString FormatPrice(const stock_code_record* record, double price, int width = 0);
float GetAveragePrice(const stock_code_record* record, const quote_snapshot& quote);

// Integer prices are thousandths; finer for foreign exchange and for 4 or 5 decimals. The record may be null.
float IntToPrice(const stock_code_record* record, int price, int decimals);
int PriceToInt(const stock_code_record* record, float price, int decimals);

enum class PriceLimit { Lower, Upper };
// 0 when the security has no limit.
float CalcPriceLimit(const stock_code_record* record, float referencePrice, PriceLimit limit);

enum class WarrantDirection { Put = -1, Unknown = 0, Call = 1 };
WarrantDirection GetWarrantDirection(const stock_code_record* warrant);
const stock_code_record* FindWarrantUnderlying(const stock_code_record* warrant);

// All 0 when something is missing.
struct WarrantMeasures {
    float gearing = 0;
    float intrinsicValue = 0;
    float premium = 0; // percent
};
WarrantMeasures CalcWarrantMeasures(const stock_code_record* warrant, const quote_snapshot& quote);
