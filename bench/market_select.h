// market_select's own work, one pass over its 6,000 securities, for the whole-process selection to time in turn
// with its runs of the terminal.
#pragma once

#include <chrono>

class MarketSelectPass {
public:
    // Puts the market where the terminal's code looks for it, and makes one pass that is not timed.
    MarketSelectPass();
    std::chrono::duration<double, std::micro> Run();
};
