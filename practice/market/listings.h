// What is listed: the well-known securities, and as many invented ones as are wanted.
#pragma once

#include "practice/market/security.h"

#include <vector>

namespace practice {

constexpr int kIndustryCount = 52;
constexpr int kRegionCount = 32;

struct Industry {
    const char* name;
    const char* statisticalCode; // the regulator's coarser classification
    const char16_t* nameEndings; // of its companies, two characters each
};

// Both are numbered from 1.
const Industry& IndustryOf(int number);
const char* RegionName(int number);

// Ordered by market; within one, by kind and code. The newest share is listed on `today`.
std::vector<Security> ListSecurities(int countPerExchange, uint64_t seed, int today);

} // namespace practice
