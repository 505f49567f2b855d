// The day's price limits of a security, and the fee of trading it.
#pragma once

#include "trading/session/settings/trade_settings.h"

#include <QString>

// 0 means no limit.
struct limit_prices {
    float up = 0;
    float down = 0;

    bool operator==(const limit_prices&) const = default;
};

limit_prices CalcLimitPrice(const QString& name, const QString& code, int market, float reference);
// The quote host's own, when it has them; else calculated.
limit_prices GetLimitPrices(const QString& name, const QString& code, int market, float reference);

// A market that is neither exchange is told from the code.
fee_rate GetFeeRate(const QString& code, int market);
