#include "terminal/grid/reports/index_sort_dialog.h"

#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/grid/reports/history_figures.h"
#include "terminal/indicators/formula_tree.h"
#include "terminal/indicators/param_form.h"

namespace {

history_indicator_slot* ChosenSlot()
{
    return g_historyIndicatorSlot >= 0 && g_historyIndicatorSlot < kMaxHistoryIndicators
               ? &g_historyIndicators[g_historyIndicatorSlot]
               : nullptr;
}

} // namespace

CIndexSortDlg::CIndexSortDlg(QWidget* parent) : QDialog(parent), m_tree(new CFormulaTree), m_form(new CDescFormDlg)
{
    setObjectName("indexSort");
    setWindowTitle("指标排序");
    QDialogButtonBox* buttons = MakeOkCancel(this);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CIndexSortDlg::OnTreeSelChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    m_tree->AddOftenUsedGroup();
    for (int type = 0; type < CalcInterface::GetTypeNum(); ++type) {
        CFormulaTree::AddFormulas(m_tree->AddGroup(CalcInterface::GetTypeName(type)), FORMULA_INDICATOR,
                                  [type](const tag_INDEXINFO& formula) { return formula.group == type; });
    }
    LayOutFormulaChoice(*this, *m_tree, *m_form, *buttons);

    const history_indicator_slot* slot = ChosenSlot();
    const tag_INDEXINFO* shown = slot ? g_calculator.GetIndexInfo(FORMULA_INDICATOR, slot->number) : nullptr;
    if (shown) {
        const auto items = m_tree->findItems(shown->Title(), Qt::MatchExactly | Qt::MatchRecursive);
        if (!items.isEmpty())
            m_tree->setCurrentItem(items.back());
    }
    m_tree->setFocus();
}

void CIndexSortDlg::accept()
{
    const tag_INDEXINFO* formula = m_tree->CurrentFormula();
    history_indicator_slot* slot = ChosenSlot();
    if (!formula || !slot || m_form->RefuseMisfit())
        return;
    const ParamValues values = m_form->ApplyParams();
    slot->number = formula->index;
    slot->period = history_indicator_slot().period;
    slot->params = {};
    for (size_t param = 0; param < formula->params.size() && param < slot->params.size(); ++param)
        slot->params[param] = int(values[param]);
    QDialog::accept();
}

void CIndexSortDlg::OnTreeSelChanged()
{
    const tag_INDEXINFO* formula = m_tree->CurrentFormula();
    m_form->LoadIndexParams(formula ? g_calculator.GetIndexInfo(FORMULA_INDICATOR, formula->index) : nullptr, kDaySlot);
}
