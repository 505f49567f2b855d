// Edits the settings of the cost distribution, and writes them at OK.
#pragma once

#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/kline/cost/cost_settings.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabBar;

class CCbSetDlg : public QDialog {
public:
    explicit CCbSetDlg(QWidget* parent = nullptr);

    const cb_settings& Settings() const { return m_settings; }
    void accept() override;

private:
    QWidget* MakeAlgorithmGroup();
    QLayout* MakeSeriesLists();
    CostList CurrentList() const;
    void FillList();
    void InsertLine(int row, int days);
    void OnAdd();
    void OnDelete();

    cb_settings m_settings = LoadCostSettings();
    QRadioButton* m_even;
    QLineEdit* m_decay;
    QTabBar* m_tabs;
    QListWidget* m_list;
    KeepingSpinBox* m_days;
};
