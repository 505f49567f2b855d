// The arithmetic of a portfolio order: how a total is shared among the members, and which price a member takes.
#pragma once

#include "libs/trade_records/record.h"

#include <QString>

#include <cstdint>

enum class PortfolioStrategy { EqualQuantity = 0, EqualAmount = 1 };

// Whole lots of 100 for each of `members`; 0 when the total does not reach one lot each.
int EqualQuantity(int64_t total, int members);
// Whole lots of 100 that the amount buys at the price, counted in exact thousandths; 0 for a price below 0.0001.
int QuantityForAmount(double amount, double price);
// Level 0 is the last price, 1-5 the best asks for a purchase or the best bids for a sale; the previous close when
// the quote lacks it.
QString LevelPriceText(const WtLine& quote, int level, bool sells);
// The member's part in per cent, as a whole number.
QString SharePercentText(int members);
