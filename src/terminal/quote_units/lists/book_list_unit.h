// "详细买卖盘": the order book as it stood at each trade of a day.
#pragma once

#include "terminal/core/caches/intraday_records.h"
#include "terminal/quote_units/lists/trade_list_unit.h"

class CMmpUnit : public CTradeListUnit<book_record> {
public:
    explicit CMmpUnit(const new_unit_info& info) : CTradeListUnit(info, "  详细买卖盘") {}

    // The time; the prices of asks 5 to 1, the trade and bids 1 to 5; then their volumes in the same order.
    ListRow Row(int index) const override;

private:
    bool RequestTrades(int start) override;
    std::vector<book_record> ReadTrades(bool first) const override;
    std::vector<book_record> ReadCachedTrades() const override;
    std::optional<book_record> TradeBetween(const quote_snapshot& before, const quote_snapshot& now) const override;
    bool AlwaysShowsNewest() const override { return true; }

    std::span<const ListColumn> Columns() const override;
    int RowHeight() const override;
    int MinGroupWidth() const override { return std::max(width(), 1); }
    void Draw(Canvas& canvas) override;
    void DrawRow(Canvas& canvas, int index, const QRect& place) const override;
    void keyPressEvent(QKeyEvent* event) override;

    void DrawWideRow(Canvas& canvas, const ListRow& row, const ListCell& side, const QRect& place) const;
    void DrawNarrowRow(Canvas& canvas, const ListRow& row, const ListCell& side, const QRect& place) const;
};
