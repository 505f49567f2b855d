// A pie chart with a legend. Dragging sideways turns it.
#pragma once

#include <QWidget>

#include <vector>

class CPieChartCtrl : public QWidget {
public:
    explicit CPieChartCtrl(QWidget* parent = nullptr);

    // Slices follow each other clockwise; `angle` is in degrees. One without a label has no line in the legend.
    void AddSlice(const QColor& color, const QColor& textColor, int angle, const QString& label);
    void RemoveAllSlices();
    void SetTitle(const QString& title);

    QRect PieRect() const;
    QSize sizeHint() const override { return {280, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Slice {
        QColor color;
        QColor textColor;
        int angle;
        QString label;
    };

    void DrawSlices(QPainter& painter) const;
    void DrawLegend(QPainter& painter) const;

    std::vector<Slice> m_slices;
    QString m_title;
    int m_startAngle = 0; // clockwise from the top
    int m_dragX = 0;
};
