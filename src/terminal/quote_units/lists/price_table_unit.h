// "分价表": the day's volume at each price, highest first, and the share of it that buyers took.
#pragma once

#include "terminal/quote_session/protocol/series_answers.h"
#include "terminal/quote_units/lists/list_unit.h"

class CFjbUnit : public CListUnit {
public:
    explicit CFjbUnit(const new_unit_info& info) : CListUnit(info, "分价表") {}

    int Count() const override { return int(m_levels.size()); }
    ListRow Row(int index) const override;
    void OnHostTimer(HostTimer timer) override;

private:
    void ClearRows() override { m_levels.clear(); }
    bool RequestPage(int start) override;
    bool ReadPage(bool first) override;
    bool HasOnePage() const override { return true; }
    void OnAnswer(int kind) override;

    std::span<const ListColumn> Columns() const override;
    bool HasHeader() const override { return true; }
    int MinGroupWidth() const override { return ScaledToFont(400); }
    void DrawRow(Canvas& canvas, int index, const QRect& place) const override;

    std::vector<price_table_entry> m_levels;
    uint32_t m_largestVolume = 0;
    uint32_t m_volumeAsked = 0; // the day's, at the last request
};
