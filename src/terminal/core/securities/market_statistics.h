// The size of a whole market, for the panels and charts of its index.
#pragma once

// Shares in units of 10,000, values in units of 10,000 yuan.
struct MarketStatistics {
    float totalShares = 0;
    float floatingShares = 0;
    float totalValue = 0;
    float floatingValue = 0;
};

// Over the A and B shares of MARKET_SZ or MARKET_SH, at their latest prices. Any other market number means both.
MarketStatistics CalcMarketStatistics(int market);
