// The small floating window with the figures of the bar under the crosshair.
#pragma once

#include "terminal/kline/series/bar_info.h"

#include <QWidget>

// It opens where it was last closed, and leaves the keyboard with the chart.
class CPeriodSelectDlg : public QWidget {
public:
    explicit CPeriodSelectDlg(QWidget* parent);

    void Open();
    void ShowBar(const bar_info_texts& bar, const QString& cursorValue);
    const bar_info_texts& Bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        const char* caption;
        QString text;
        QColor color;
    };

    std::vector<Row> Rows() const;

    bar_info_texts m_bar;
    QString m_cursorValue;
};
