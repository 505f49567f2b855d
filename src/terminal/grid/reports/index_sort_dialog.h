// Picks an indicator for the history report to rank the stocks by, with the parameters to compute it with.
#pragma once

#include <QDialog>

class CDescFormDlg;
class CFormulaTree;

class CIndexSortDlg : public QDialog {
public:
    // Shows the indicator of slot g_historyIndicatorSlot, or the first when that slot is unused.
    explicit CIndexSortDlg(QWidget* parent = nullptr);

    // Writes the choice into slot g_historyIndicatorSlot of g_historyIndicators.
    void accept() override;

private:
    void OnTreeSelChanged();

    CFormulaTree* m_tree;
    CDescFormDlg* m_form;
};
