// The panel beside a K-line chart that shows the cost distribution at the bar under the chart's cursor.
#pragma once

#include "terminal/kline/chart/kline_feed.h"
#include "terminal/kline/cost/cost_model.h"
#include "terminal/units/unit.h"

// It asks the server for nothing: all it shows comes from g_klineFeed.
class CCbUnit : public CUnit {
public:
    enum class Mode { Plain, Far, Near };

    explicit CCbUnit(const new_unit_info& info);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    // The rows under the distribution, from the date down; none without data.
    QStringList Figures() const;
    // Where the boxes that name the series stand, under the chips; empty when the panel is too short for them.
    QRect LegendRect() const;

protected:
    void RequestData() override;
    void Draw(Canvas& canvas) override;
    void DrawOverlay(Canvas& canvas) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void TakeFeed();
    void Forget();
    void Compute();
    void ChangeSettings();

    // The three modes, then the settings.
    QRect ButtonRect(int button) const;
    // The chips at each pixel of height, from the pane's lowest price up.
    std::vector<double> Rows(const Chips& chips) const;
    double PixelsPerPrice() const;
    const CellFont& FigureFont() const;
    int FiguresTop() const;
    void DrawDistribution(Canvas& canvas) const;
    void DrawLegend(Canvas& canvas) const;
    void DrawFigures(Canvas& canvas) const;

    cb_settings m_settings = LoadCostSettings();
    Mode m_mode;
    kline_feed m_feed;
    std::vector<int> m_dates; // yyyymmdd of its bars
    std::optional<CostModel> m_model;
    CostProfile m_profile;
    std::vector<cost_series> m_series;
};
