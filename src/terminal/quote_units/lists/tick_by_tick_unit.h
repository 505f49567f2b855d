// "逐笔成交明细": today's single trades, to the second. It needs the deep-quote service, and polls for new ones.
#pragma once

#include "terminal/quote_session/protocol/series_answers.h"
#include "terminal/quote_units/lists/list_unit.h"

class CTick2Unit : public CListUnit {
public:
    explicit CTick2Unit(const new_unit_info& info) : CListUnit(info, "逐笔成交明细") {}

    int Count() const override { return int(m_trades.size()); }
    ListRow Row(int index) const override;
    void OnHostTimer(HostTimer timer) override;

private:
    void ClearRows() override;
    bool RequestPage(int start) override;
    bool ReadPage(bool first) override;
    void OnAnswer(int kind) override;
    std::span<const ListColumn> Columns() const override;
    void DrawRow(Canvas& canvas, int index, const QRect& place) const override;

    // False when there are none.
    bool Insert(int position, const std::vector<tick_by_tick_record>& records);

    std::vector<tick_by_tick_record> m_trades;
    int m_received = 0;            // with those that take no row
    uint32_t m_serverPosition = 0; // of the newest trade held
    uint32_t m_serverTotal = 0;
};
