// "分钟成交": the price and volume of each minute of a day.
#pragma once

#include "terminal/quote_units/intraday/day_series.h"
#include "terminal/quote_units/lists/list_unit.h"

class CFsbUnit : public CListUnit {
public:
    explicit CFsbUnit(const new_unit_info& info) : CListUnit(info, "分钟成交") {}

    int Count() const override { return m_day.Count(); }
    ListRow Row(int index) const override;

private:
    void ClearRows() override { m_day = {}; }
    void LoadOffline() override;
    bool RequestPage(int start) override;
    bool ReadPage(bool first) override;
    bool HasOnePage() const override { return true; }
    std::optional<int> MinuteAt(int index) const override { return int(m_day.points[index].minute); }
    void OnStockPushed(StockIndex stock) override;
    std::span<const ListColumn> Columns() const override;

    DaySeries m_day;
};
