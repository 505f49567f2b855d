// "条件选股": selects the securities of a range on which a list of selection formulas hold, each with its own
// parameter values and period, and writes them into a sector that the quote grid then lists.
#pragma once

#include "terminal/tools/condition_rules.h"
#include "terminal/tools/selection_dialog.h"

class CDescFormDlg;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;

class CConditionSelectDlg : public CSchemeSelectionDlg {
public:
    explicit CConditionSelectDlg(QWidget* parent = nullptr);
    ~CConditionSelectDlg() override;

    const std::vector<selection_condition>& Conditions() const { return m_conditions; }
    void OnAddCondition();
    void OnDeleteCondition();
    void OnSaveConditions() override;
    bool LoadConditions(const QString& fileName) override;

private:
    void BuildLayout();
    void RunSelection(BlockId block) override;
    void OnFormulaChanged();
    void OnPeriodChanged();
    void OnHistoryOption(bool explain);
    void OnUsageNote();
    void ShowConditions(int selected) override;
    int PeriodSlot() const;

    QComboBox* m_formula;
    QPushButton* m_usageNote;
    CDescFormDlg* m_form;
    QComboBox* m_period;
    CRangeBox* m_range;
    QCheckBox* m_trendRuns;
    QCheckBox* m_adjust;
    QCheckBox* m_history;
    QDateEdit* m_start;
    QDateEdit* m_end;

    std::vector<selection_condition> m_conditions;
    int m_currentFormula = -1;
    // After a whole run, or one refused for a missing formula, the next formula starts a new list.
    bool m_listFinished = false;
};
