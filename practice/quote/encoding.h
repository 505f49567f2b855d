// The packed numbers and records that several answers share.
#pragma once

#include "platform/bytes.h"
#include "practice/market/bars.h"
#include "practice/market/market.h"

#include <vector>

namespace practice {

// Six bits and the sign, then seven bits a byte.
void PutNumber(ByteWriter& out, int64_t number);
void PutNumbers(ByteWriter& out, std::initializer_list<int64_t> numbers);
// The market byte and the six characters of the code.
ByteWriter& PutEntry(ByteWriter& out, const Security& security);

// In hundredths, or thousandths for a security with three decimals.
int64_t Scaled(const Security& security, double price);

enum class QuoteForm {
    ThreeLevels,
    FiveLevels,
    WithTrailer, // five levels, the number of deals and a fund's unit value
    Enhanced,    // ten levels and the queues at the best prices
};
void PutQuote(ByteWriter& out, const Market& market, const TradingDay& day, const Moment& now, QuoteForm form);

// Each byte combined with the key by exclusive or.
QByteArray Scrambled(QByteArray bytes, uint8_t key);

// The first word of a bar: its date, or its month, day and minute.
uint32_t BarStamp(const DatedBar& bar);

// A page of a day's trades that ends `skip` before the newest.
std::vector<Trade> PageOfTrades(const TradingDay& day, int64_t skip, int count);

// What was traded at one price.
struct PriceVolume {
    double price = 0;
    int64_t bought = 0;
    int64_t sold = 0;
};
// By rising price, and no more than fit an answer.
std::vector<PriceVolume> PriceTableOf(const TradingDay& day);

} // namespace practice
