// The small dialogs of the report view: a date interval or one trading day, and the strength report's day counts.
#pragma once

#include "terminal/controls/widgets/keeping_spin_box.h"

#include <QDialog>

#include <array>

class QDateEdit;

// Dates that a report may be given: from 1990 on, neither after today, the first not after the second.
bool IsReasonableDatePair(int first, int second);
// Says what IsReasonableDatePair wants.
void WarnOfUnreasonableDates();

class CDateRangeDlg : public QDialog {
    Q_OBJECT
public:
    // With one day, the second date is today and only the first can be chosen.
    CDateRangeDlg(bool singleDay, int firstDate, int secondDate, QWidget* parent = nullptr);

    int FirstDate() const;
    int SecondDate() const;

    void accept() override;

private:
    QDateEdit* m_first;
    QDateEdit* m_second;
};

constexpr int kStrengthPeriods = 5;
using strength_days = std::array<int, kStrengthPeriods>;
// Counts outside 1-299 are brought to the nearer end.
int LimitStrengthDays(int days);
constexpr strength_days kDefaultStrengthDays = {3, 5, 10, 20, 60};

class CStrengthParamDlg : public QDialog {
    Q_OBJECT
public:
    explicit CStrengthParamDlg(const strength_days& days, QWidget* parent = nullptr);

    strength_days Days() const;
    void accept() override;

private:
    std::array<KeepingSpinBox*, kStrengthPeriods> m_edits;
};
