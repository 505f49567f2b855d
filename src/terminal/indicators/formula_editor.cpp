#include "terminal/indicators/formula_editor.h"

#include "platform/format.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/formula/calculator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// Works on a copy, which replaces the calculator's record at OK.
class CFormulaEditDlg : public QDialog {
public:
    CFormulaEditDlg(tag_INDEXINFO& formula, int periodSlot, QWidget* parent);

    void accept() override;

private:
    QWidget* MakeParamGroup();
    void ShowValues();
    bool RefuseMisfit();
    void TakeValues();
    void RestoreDefaults();

    tag_INDEXINFO& m_formula;
    tag_INDEXINFO m_edited;
    int m_periodSlot;
    std::vector<KeepingSpinBox*> m_values;
    QCheckBox* m_allPeriods = nullptr;
    QPlainTextEdit* m_note;
};

CFormulaEditDlg::CFormulaEditDlg(tag_INDEXINFO& formula, int periodSlot, QWidget* parent)
    : QDialog(parent), m_formula(formula), m_edited(formula), m_periodSlot(periodSlot),
      m_note(new QPlainTextEdit(formula.note))
{
    setWindowTitle("修改公式 - " + formula.Title());
    m_note->setObjectName("note");
    m_note->setTabChangesFocus(true);
    QDialogButtonBox* buttons = MakeOkCancel(this);
    connect(buttons->addButton("恢复缺省", QDialogButtonBox::ResetRole), &QPushButton::clicked, this,
            &CFormulaEditDlg::RestoreDefaults);

    auto* column = new QVBoxLayout(this);
    if (!formula.params.empty())
        column->addWidget(MakeParamGroup());
    column->addWidget(new QLabel("用法注释:"));
    column->addWidget(m_note, 1);
    column->addWidget(buttons);
    setMinimumWidth(460);
    ShowValues();
}

QWidget* CFormulaEditDlg::MakeParamGroup()
{
    auto* period = new QComboBox;
    period->setObjectName("period");
    period->setMaxVisibleItems(kPeriodSlotCount);
    for (const char* name : kPeriodSlotNames)
        period->addItem(name);
    period->setCurrentIndex(m_periodSlot);
    connect(period, &QComboBox::activated, this, [this, period](int slot) {
        if (RefuseMisfit())
            return period->setCurrentIndex(m_periodSlot);
        TakeValues();
        m_periodSlot = slot;
        ShowValues();
    });
    m_allPeriods = new QCheckBox("用于所有周期");
    m_allPeriods->setObjectName("allPeriods");

    auto* group = new QGroupBox("参数");
    auto* grid = new QGridLayout(group);
    const auto addRow = [grid](const QString& name, QWidget* input, QWidget* remark) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(name), row, 0);
        grid->addWidget(input, row, 1);
        grid->addWidget(remark, row, 2);
    };
    addRow("周期", period, m_allPeriods);
    for (const FormulaParam& param : m_edited.params) {
        KeepingSpinBox* value = m_values.emplace_back(new KeepingSpinBox);
        value->setObjectName(param.name);
        value->ClampWholeNumbers();
        value->setRange(int(param.minimum), int(param.maximum));
        addRow(param.name, value,
               new QLabel(Format("范围 %.0f～%.0f，缺省 %.0f", param.minimum, param.maximum, param.defaultValue)));
    }
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(12);
    return group;
}

void CFormulaEditDlg::ShowValues()
{
    for (size_t i = 0; i < m_values.size(); ++i)
        m_values[i]->setValue(int(m_edited.params[i].values[m_periodSlot]));
}

bool CFormulaEditDlg::RefuseMisfit()
{
    return std::ranges::any_of(m_values, [](KeepingSpinBox* value) { return value->RefuseMisfit(); });
}

void CFormulaEditDlg::TakeValues()
{
    for (size_t i = 0; i < m_values.size(); ++i) {
        auto& values = m_edited.params[i].values;
        m_values[i]->interpretText();
        values[m_periodSlot] = float(m_values[i]->value());
        if (m_allPeriods->isChecked())
            values.fill(float(m_values[i]->value()));
    }
}

void CFormulaEditDlg::RestoreDefaults()
{
    m_edited.params = CalcInterface::DefaultsOf(m_formula).params;
    m_note->setPlainText(CalcInterface::DefaultsOf(m_formula).note);
    ShowValues();
}

void CFormulaEditDlg::accept()
{
    if (RefuseMisfit())
        return;
    TakeValues();
    m_edited.note = m_note->toPlainText();
    m_formula = m_edited;
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    SaveFormulaSettings();
    if (self)
        QDialog::accept();
}

} // namespace

bool PopupDlg(QWidget* parent, int kind, int index, int periodSlot)
{
    tag_INDEXINFO* formula = g_calculator.GetIndexInfo(kind, index);
    if (!formula || periodSlot < 0 || periodSlot >= kPeriodSlotCount)
        return false;
    if (!formula->password.isEmpty() && !CFormulaPasswordDlg(formula->name, formula->password, parent).exec())
        return false;
    return CFormulaEditDlg(*formula, periodSlot, parent).exec();
}

CFormulaPasswordDlg::CFormulaPasswordDlg(const QString& formulaName, const QString& expectedPassword, QWidget* parent)
    : CInputLineDlg("密码保护--请输入密码!", formulaName, {}, parent), m_expected(expectedPassword)
{
    Line().setEchoMode(QLineEdit::Password);
}

void CFormulaPasswordDlg::accept()
{
    if (Text() == m_expected)
        return QDialog::accept();
    Line().setFocus();
    Line().selectAll();
}
