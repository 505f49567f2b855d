// The radar's and the server's signals as units of a custom layout, newest at the bottom.
#pragma once

#include "terminal/units/unit.h"
#include "terminal/warnings/engine/signal_log.h"

// RADAR_UNIT and RMWARN_UNIT. While a radar unit exists, the radar scans even when it is switched off.
class CSignalUnit : public CUnit {
public:
    explicit CSignalUnit(const new_unit_info& info);
    ~CSignalUnit() override;

    StockIndex SelectedStock() const override;
    void OnHostTimer(HostTimer timer) override;

protected:
    void RequestData() override;
    void Layout() override;
    void Draw(Canvas& canvas) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool IsRadar() const { return Type() == UnitType::RADAR_UNIT; }
    int FirstShown() const { return std::max(0, m_shownEnd - m_rowsThatFit); }
    QRect SettingsIcon() const;
    std::array<int, 4> ColumnEdges() const;
    void Scroll(int rows);
    void DrawRow(Canvas& canvas, const SignalRow& row, int y) const;

    std::vector<SignalRow> m_rows;
    int m_shownEnd = 0;
    int m_selected = -1; // in m_rows
    int m_rowsThatFit = 0;
};
