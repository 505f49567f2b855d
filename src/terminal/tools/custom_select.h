// "定制选股": selects the securities of a range by comparisons of catalogue quantities with numbers, such as total
// shares above 10,000 (万股), and writes them into a sector that the quote grid then lists.
#pragma once

#include "terminal/tools/custom_conditions.h"
#include "terminal/tools/selection_dialog.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;

// "总股本 > 10000.00万股".
custom_condition MakeCustomCondition(const custom_quantity& quantity, CustomComparison comparison, double value);
// A quantity that the security does not have makes the condition fail.
bool EvaluateCondition(const custom_condition& condition, const QuantitySource& source);

// "定制条件": the comparison and the number of one condition.
class CCustomConditionDlg : public QDialog {
public:
    // Without a condition it adds one.
    CCustomConditionDlg(const custom_quantity& quantity, const custom_condition* editing, QWidget* parent);

    const custom_condition& Condition() const { return m_condition; }
    void accept() override;

private:
    const custom_quantity& m_quantity;
    QComboBox* m_comparison;
    QLineEdit* m_value;
    custom_condition m_condition{};
};

class CCustomSelectDlg : public CSchemeSelectionDlg {
public:
    explicit CCustomSelectDlg(QWidget* parent = nullptr);

    const std::vector<custom_condition>& Conditions() const { return m_conditions; }
    void OnAddCondition();
    void OnModifyCondition();
    void OnDeleteCondition();
    void OnSaveConditions() override;
    bool LoadConditions(const QString& fileName) override;

private:
    void BuildLayout();
    void OnTabChanged();
    void FillQuantityList();
    void ShowConditions(int selected) override;
    void RunSelection(BlockId block) override;
    std::vector<const custom_quantity*> TabQuantities() const;

    QTabBar* m_tabs;
    QListWidget* m_quantities;
    CRangeBox* m_range;
    QCheckBox* m_adjust;

    std::vector<custom_condition> m_conditions;
};
