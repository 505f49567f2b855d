// hq_cache/gbbq.map and base.map: which version of each security's capital changes and base information we hold.
#pragma once

#include "terminal/core/securities/records.h"

#include <span>

// After new code lists have arrived: negates the change counts that the maps show to be fetched already.
// A map whose data file is missing or damaged is deleted, so that all is fetched again.
void MarkUpToDateStockData(std::span<stock_code_record> shenzhen, std::span<stock_code_record> shanghai);

enum class VersionMap { CapitalChanges, BaseInfo };
// After the fetch: notes the count of every security that has one.
bool WriteVersionMap(VersionMap map, std::span<const stock_code_record> shenzhen,
                     std::span<const stock_code_record> shanghai);
