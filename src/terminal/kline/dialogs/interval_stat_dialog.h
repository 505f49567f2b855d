// What a range of bars comes to. In the day-based periods the user can change its dates.
#pragma once

#include "terminal/kline/series/bar_series.h"
#include "terminal/kline/series/interval_statistics.h"

#include <QDialog>

class QDateEdit;
class QGridLayout;
class QLineEdit;

class CIntervalStatDlg : public QDialog {
public:
    // It keeps the bars and the security as they are now.
    CIntervalStatDlg(const BarSeries& series, BarRange range, QWidget* parent = nullptr);

private:
    void AddFields(QGridLayout& grid);
    QWidget* MakeButtons();
    void OnDateChanged();
    void ShowTexts(BarRange range);

    stock_code_record m_record;
    KLINE_PERIOD m_period;
    SharedBars m_bars;
    QDateEdit* m_start = nullptr; // both null in the minute periods
    QDateEdit* m_end = nullptr;
    std::vector<std::pair<QLineEdit*, QString interval_texts::*>> m_fields;
};
