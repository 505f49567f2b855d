// "日线报表": one page of a security's day bars as a table.
#pragma once

#include "terminal/quote_units/lists/list_unit.h"

// In percent of the tradable shares, which count in units of 10,000. None without them.
std::optional<double> BarTurnover(const stock_code_record& stock, const kline_bar& bar, float tradableShares);

class CKListUnit : public CListUnit {
public:
    explicit CKListUnit(const new_unit_info& info) : CListUnit(info, "  日线报表") {}

    int Count() const override { return int(m_bars.size()); }
    ListRow Row(int index) const override;

private:
    void ClearRows() override { m_bars.clear(); }
    void LoadOffline() override;
    bool RequestPage(int start) override;
    bool ReadPage(bool first) override;
    bool HasOnePage() const override { return true; }

    std::span<const ListColumn> Columns() const override;
    int RowHeight() const override { return LineHeight() + 5; }
    int MinGroupWidth() const override { return ScaledToFont(780); }
    void DrawRow(Canvas& canvas, int index, const QRect& place) const override;

    std::vector<kline_bar> m_bars;
};
