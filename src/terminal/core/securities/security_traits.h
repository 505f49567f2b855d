// Questions about a security that decide what is asked of the server and how its trades are shown. False for null.
#pragma once

#include "terminal/core/securities/records.h"

#include <span>

struct etf_entry {
    int market;
    const char* code;
    const char* name;
    const char* referenceCode; // the security whose price is the fund's reference value
    const char* indexCode;
};
std::span<const etf_entry> EtfTable();
const etf_entry* FindEtf(const stock_code_record* record);

// These three are false while the server has no fund quotes.
bool IsListedEtf(const stock_code_record* record);
// A fund whose minute series and ticks carry its reference value.
bool IsSmallFundCode(const stock_code_record* record);
// A fund or a treasury bond, whose bars carry a further value.
bool IsFundLikeCode(const stock_code_record* record);

// Whether a trade in a share reaches the user's limit for highlighting.
bool IsBigOrderVolume(uint32_t volume, const stock_code_record* record);
bool IsBigOrderAmount(float amount, const stock_code_record* record);

// The login answer has granted ten book levels and single trades, for Shenzhen and Shanghai alike.
inline bool g_deepQuoteGranted = false;

inline bool IsDeepQuoteOn()
{
    return g_deepQuoteGranted;
}
bool IsDeepQuoteStock(const stock_code_record* record);
