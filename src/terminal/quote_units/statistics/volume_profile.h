// "价量分布": the volume at each price, purchases to the left of a centre line and sales to its right.
#pragma once

#include <QWidget>

#include <vector>

class VolumeProfile : public QWidget {
public:
    struct Level {
        float price;
        int64_t bought; // of an index: all its volume
        int64_t sold;
    };

    using QWidget::QWidget;

    // In ascending order of price. An index has no sides, and gets one bar from the left edge.
    void SetLevels(std::vector<Level> levels, int decimals, bool isIndex);

private:
    void paintEvent(QPaintEvent* event) override;
    void DrawBars(QPainter& painter, const QRect& plot) const;
    void DrawPrices(QPainter& painter, const QRect& plot) const;
    QRect RowOf(const QRect& plot, int level) const;

    std::vector<Level> m_levels;
    int m_decimals = 2;
    bool m_isIndex = false;
};
