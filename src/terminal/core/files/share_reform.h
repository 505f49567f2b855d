// The listed companies' share-reform plans, which the data update delivers enciphered.
#pragma once

#include "platform/gbk.h"

#include <cstdint>
#include <vector>

struct [[gnu::packed]] reform_warrant {
    float perShare;
    float exercisePrice;
    int32_t exerciseDate;
};

struct [[gnu::packed]] share_reform_record {
    GbkText<7> code;
    int8_t market;
    int8_t state;
    int32_t lockedShares; // both before the reform
    int32_t tradableShares;
    uint8_t unused17[16];
    int32_t implementationDate;
    float basePrice;
    float reformDayPrice;
    int8_t reformType;
    float ratio; // shares for 10 tradable ones; for a contraction, its factor
    float cash;  // for 10 tradable shares
    reform_warrant call;
    reform_warrant put;
};
static_assert(sizeof(share_reform_record) == 78);

inline std::vector<share_reform_record> g_shareReformTable;
// Sections that each start with "###", the market number, the code and a line feed.
inline QString g_shareReformText;

// False, and nothing changed, unless both files can be read.
bool LoadShareReformData();
