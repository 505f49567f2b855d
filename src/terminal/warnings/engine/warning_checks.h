// Holds securities' quotes against the radar's rules and the user's conditions, and records the hits in g_signalLog.
#pragma once

#include "terminal/warnings/engine/signal_log.h"

#include <chrono>
#include <unordered_map>

struct tag_INDEXINFO;

// The formula of a slot, by its name. A slot whose formula is gone is freed, and gives null.
tag_INDEXINFO* BindFormulaSlot(formula_warn_condition& slot);

// Each check looks at the table's present quote, and tells whether it recorded a hit.
class WarningChecks {
public:
    // The first look at a security only notes its quote.
    bool CheckRadar(StockIndex stock);
    bool CheckConditions(StockIndex stock);
    void Forget() { *this = {}; }

private:
    struct Watched {
        quote_snapshot quote;
        std::vector<std::chrono::milliseconds> bigTrades;
    };

    std::unordered_map<StockIndex, Watched> m_watched;
};
