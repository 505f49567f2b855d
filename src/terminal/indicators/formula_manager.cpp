#include "terminal/indicators/formula_manager.h"

#include "platform/format.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/indicators/formula_editor.h"
#include "terminal/indicators/formula_tree.h"
#include "terminal/workspace/view_registry.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr const char* kKindNames[kFormulaKindCount] = {"技术指标公式", "条件选股公式", "交易系统公式", "五彩K线公式"};

QString Summarize(const tag_INDEXINFO& formula)
{
    QStringList paragraphs{formula.Title()};
    QStringList params;
    for (const FormulaParam& param : formula.params)
        params << Format("%s=%.0f", param.name, param.values[kDaySlot]);
    if (!params.isEmpty())
        paragraphs << "日线参数: " + params.join("  ");
    paragraphs << formula.note;
    return paragraphs.join("\n\n");
}

} // namespace

CFormulaManagerDlg::CFormulaManagerDlg(QWidget* parent)
    : QDialog(parent), m_tree(new CFormulaTree), m_summary(new QPlainTextEdit)
{
    setWindowTitle("公式管理器");
    m_summary->setObjectName("summary");
    m_summary->setReadOnly(true);
    auto* buttons = new QDialogButtonBox;
    m_edit = buttons->addButton("修改", QDialogButtonBox::ActionRole);
    m_edit->setDefault(true);
    buttons->addButton("关闭", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QPushButton::clicked, this, &CFormulaManagerDlg::EditCurrent);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CFormulaManagerDlg::EditCurrent);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CFormulaManagerDlg::ShowCurrent);

    auto* row = new QHBoxLayout;
    row->addWidget(m_tree, 1);
    row->addWidget(m_summary, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
    resize(680, 480);
    FillTree();
    ShowCurrent();
    m_tree->setFocus();
}

void CFormulaManagerDlg::FillTree()
{
    for (int kind = 0; kind < kFormulaKindCount; ++kind) {
        QTreeWidgetItem* top = m_tree->AddGroup(kKindNames[kind]);
        const std::vector<FormulaGroup> groups = CalcInterface::GetTreeInfo(kind);
        for (const FormulaGroup& group : groups) {
            CFormulaTree::AddFormulas(m_tree->AddGroup(group.name, top), kind,
                                      [&](const tag_INDEXINFO& formula) { return formula.group == group.id; });
        }
        if (groups.empty())
            CFormulaTree::AddFormulas(top, kind);
        top->setExpanded(!groups.empty());
    }
}

void CFormulaManagerDlg::ShowCurrent()
{
    const tag_INDEXINFO* formula = m_tree->CurrentFormula();
    m_summary->setPlainText(formula ? Summarize(*formula) : "");
    m_edit->setEnabled(formula);
}

void CFormulaManagerDlg::EditCurrent()
{
    const tag_INDEXINFO* formula = m_tree->CurrentFormula();
    if (!formula || !PopupDlg(this, formula->kind, formula->index, kDaySlot))
        return;
    ShowCurrent();
    g_viewRegistry.SendToAll(UM_FORMULAS_CHANGED);
}
