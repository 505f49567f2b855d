// The base of the units that show one security's quote.
#pragma once

#include "terminal/units/unit.h"

class CPanelUnit : public CUnit {
public:
    using CUnit::CUnit;

protected:
    void RequestData() override;
    void OnAnswer(int kind) override;
    void OnStockPushed(StockIndex) override { OnQuote(); }
    void Draw(Canvas& canvas) final;

    // The table's quote may have changed.
    virtual void OnQuote() { Invalidate(); }
    // Within the frame. Called only with a security, and with room for it.
    virtual void DrawPanel(Canvas& canvas) = 0;

    // Not an index, nor of the additional markets.
    bool HasDeepBook() const { return Record() && !IsIndex() && !IsDsStock(); }
    // A Hong Kong share, from a server that knows the brokers behind its orders.
    bool HasBrokerSeats() const;
};
