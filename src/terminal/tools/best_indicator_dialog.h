// "探索最佳指标": every checked trading system over one security, each at the parameter values that score best.
#pragma once

#include "terminal/tools/param_test.h"
#include "terminal/tools/test_run_dialog.h"

#include <set>
#include <vector>

class CColorLabel;
class CColorProgressCtrl;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class CBestIndexDlg : public CTestRunDialog {
public:
    explicit CBestIndexDlg(QWidget* parent);

    static constexpr int kPumpInterval = 100;

    StockIndex Stock() const { return m_stock; }
    void OnSelectAll();
    // 开始测试.
    void OnOK();

    QTreeWidget& Formulas() const { return *m_list; }
    CColorLabel& Status() const { return *m_status; }

private:
    void FillFormulas(const std::set<int>& checked);
    // The rows afresh, without results, keeping their checks; gives the checked formulas in list order.
    std::vector<int> RefillFormulaList();
    void OnPeriodChanged();
    void EnableControls(bool enable);
    bool CheckStop(size_t done);
    // The best of one formula's grid; false when the search stopped.
    bool SearchFormula(int formula, const ParamTestSetup& setup, HeldBars& held, size_t& done, size_t total);

    StockIndex m_stock;
    bool m_selectAll = false;
    QTreeWidget* m_list;
    CColorLabel* m_status;
    QComboBox* m_periods;
    QComboBox* m_targets;
    CColorProgressCtrl* m_progress;
    QLineEdit* m_stockCount;
    QLineEdit* m_total;
    QLineEdit* m_done;
    QRadioButton* m_allBars;
    QRadioButton* m_dateRange;
    QDateEdit* m_start;
    QDateEdit* m_end;
    QPushButton* m_ok;
    QPushButton* m_selectAllButton;
    QPushButton* m_close;
};
