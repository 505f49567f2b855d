// "选股方案": the combined selection. The user builds a list of indicator, data, selection-formula and colour K-line
// conditions, each tested on a day of his choice, combines them under AND or OR and selects over a range.
#pragma once

#include "terminal/tools/combined_engine.h"
#include "terminal/tools/selection_dialog.h"

class CDescFormDlg;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QListWidget;
class QTabBar;
class QTreeWidget;
struct tag_INDEXINFO;

class CCombinedSelectDlg : public CSchemeSelectionDlg {
public:
    explicit CCombinedSelectDlg(QWidget* parent = nullptr);

    const CSelectScheme& Scheme() const { return m_scheme; }
    void OnAddCondition();
    void OnDeleteCondition();
    void OnSaveConditions() override;
    bool LoadConditions(const QString& fileName) override;

private:
    void BuildLayout();
    void BuildConditionTree(int tab);
    void OnTreeSelChanged();
    void OnOperatorChanged();
    void OnPeriodChanged();
    void OnUsageNote();
    void ShowConditionControls();
    void FillOperandCombo();
    void ShowConditions(int selected) override;
    std::optional<scheme_condition> MakeCondition();
    void RunSelection(BlockId block) override;
    int PeriodSlot() const;

    CSelectScheme m_scheme;
    QTabBar* m_tabs;
    QTreeWidget* m_tree;
    CDescFormDlg* m_form;
    QComboBox* m_line;
    QComboBox* m_operator;
    QComboBox* m_operand;
    QLabel* m_unit;
    QDateEdit* m_date;
    QComboBox* m_period;
    QCheckBox* m_adjust;
    CRangeBox* m_range;
    QPushButton* m_note;
    int m_kind = -1, m_item = -1; // the chosen tree item's
    tag_INDEXINFO* m_formula = nullptr;
};
