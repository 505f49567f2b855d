// A pane as the drawn lines see it: which lines belong to it, and where their dates and prices lie.
#pragma once

#include "terminal/core/files/drawn_lines.h"
#include "terminal/kline/chart/kline_chart.h"

// A line's points are its anchors, numbered from 0. Valid until the chart changes.
class LinePlane {
public:
    LinePlane(const KLineChart& chart, int pane);

    // All that a line's figure depends on besides the line.
    struct View {
        QRect plot;
        int first = 0;
        int count = 0;
        int firstX = 0;
        double step = 0;
        int held = 0;
        double top = 0;
        double bottom = 0;
        const void* priceBars = nullptr;
        float lastClose = 0;
        bool operator==(const View&) const = default;
    };
    View ViewNow() const;

    // Without anchors.
    drawn_line NewLine(DrawTool tool) const;
    bool Shows(const drawn_line& line) const;

    const QRect& Plot() const { return m_plot; }
    const BarWindow& Window() const { return m_chart.window; }
    // Null in an indicator's pane.
    const std::vector<kline_bar>* PriceBars() const { return m_priceBars; }
    int Y(double price) const { return m_map(price); }

    // Nothing when its date is not among the held bars.
    std::optional<int> AnchorBar(const drawn_line& line, int anchor) const;
    static float AnchorPrice(const drawn_line& line, int anchor);
    static void SetAnchorPrice(drawn_line& line, int anchor, float price);
    std::optional<QPoint> GetDrawnPointXY(const drawn_line& line, int anchor) const;

    // On the nearest bar.
    void SetDrawnPoint(drawn_line& line, int anchor, QPoint point) const;
    // Of the whole line, by whole bars and only as far as there are bars.
    void Shift(drawn_line& line, QPoint offset) const;

private:
    void SetAnchorBar(drawn_line& line, int anchor, int bar) const;
    void SetAnchorY(drawn_line& line, int anchor, int y) const;

    const KLineChart& m_chart;
    QRect m_plot;
    ValueMap m_map;
    const std::vector<kline_bar>* m_priceBars = nullptr;
    drawn_line m_owner; // the fields that tie a line to this pane
};

bool IsLineOf(const drawn_line& line, const SecurityId& security);
