// The small floating window with the figures of the bar under the crosshair.
#pragma once

#include "terminal/kline/series/bar_info.h"

#include <QWidget>

#include <optional>

// It opens where it was last closed, leaves the keyboard with the chart and is framed by no window manager. The chart
// is its parent: as the chart or its window moves or changes size, it keeps its place on the chart, as far as the
// chart lets it go.
class CPeriodSelectDlg : public QWidget {
public:
    explicit CPeriodSelectDlg(QWidget* parent);

    // Over the chart, given in the screen's coordinates, when it has the room.
    void Open(const QRect& chart);
    void ShowBar(const bar_info_texts& bar, const QString& cursorValue);
    // When it covers that point of the screen, it moves to the other side of the chart.
    void Avoid(QPoint point, const QRect& chart);
    const bar_info_texts& Bar() const { return m_bar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Row {
        const char* caption;
        QString text;
        QColor color;
    };

    std::vector<Row> Rows() const;
    QRect Chart() const;
    // At that point of the screen, or as near to it as the chart or, without room there, the screen lets it be.
    void Place(QPoint wanted, const QRect& chart);
    void MoveOnChart(QPoint to);

    bar_info_texts m_bar;
    QString m_cursorValue;
    std::optional<QPoint> m_grip; // where the window was taken hold of
    QPoint m_offset;              // from the chart's top left corner, where it was put last
};
