#include "terminal/warnings/pages/condition_dialogs.h"

#include "libs/skin/color_label.h"
#include "platform/format.h"
#include "platform/input_method.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/securities/prices.h"
#include "terminal/indicators/index_dialogs.h"
#include "terminal/indicators/param_form.h"
#include "terminal/workspace/access_gates.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

bool OffersTradeHints()
{
    return bool(g_isTradeLoggedIn);
}

QString CheckPriceWarning(const price_warn_entry& entry, bool requirePrice)
{
    const bool hasUpper = entry.upperPrice >= kMinPrice;
    const bool hasLower = entry.lowerPrice >= kMinPrice;
    if (entry.upperHint != TradeHint::None && !hasUpper)
        return "请输入上破价!";
    if (entry.lowerHint != TradeHint::None && !hasLower)
        return "请输入下破价!";
    if (entry.upperPrice < -kMinPrice || entry.lowerPrice < -kMinPrice)
        return "上破价或下破价必须大于0!";
    if (hasUpper && hasLower && entry.upperPrice <= entry.lowerPrice)
        return "上破价不能少于下破价!";
    if (requirePrice && !hasUpper && !hasLower)
        return "请输入价位条件(可以仅输入上破价或下破价)!";
    return {};
}

CPriceWarnDlg::CPriceWarnDlg(const stock_code_record& record, const price_warn_entry& entry, Caller caller,
                             QWidget* parent)
    : QDialog(parent), m_entry(entry), m_requirePrice(caller == Caller::Chart)
{
    setWindowTitle("修改价位条件预警");
    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow(&(new CColorLabel(Format("%s [%s]", record.name, record.code)))->SetTextColor(Qt::blue).SetBold(true));
    const int decimals = ShownPriceDecimals(&record);
    m_upper = AddSide(*form, "上破价:", "upper", entry.upperPrice, decimals, entry.upperHint);
    m_lower = AddSide(*form, "下破价:", "lower", entry.lowerPrice, decimals, entry.lowerHint);

    QDialogButtonBox* buttons = MakeOkCancel(this);
    if (caller == Caller::Chart) {
        buttons->addButton(MakeButton("删除条件", this, [this] { done(kDeleteRequested); }),
                           QDialogButtonBox::ResetRole);
        buttons->addButton(MakeButton("所有设置", this, [this] { done(kAllSettings); }), QDialogButtonBox::ResetRole);
    }
    form->addRow(buttons);
    m_upper.price->selectAll();
}

CPriceWarnDlg::Side CPriceWarnDlg::AddSide(QFormLayout& form, const QString& label, const QString& name, float price,
                                           int decimals, TradeHint hint)
{
    constexpr double kHighestPrice = 999999;
    const Side side{new KeepingDoubleSpinBox, new QComboBox};
    side.price->setObjectName(name);
    side.price->setDecimals(decimals);
    side.price->setSingleStep(0.01);
    side.price->setRange(0, kHighestPrice);
    side.price->setValue(price);
    side.hint->setObjectName(name + "Hint");
    side.hint->addItems({"无", "买入", "卖出"});
    side.hint->setCurrentIndex(OffersTradeHints() ? int(hint) : 0);

    auto* row = new QHBoxLayout;
    row->addWidget(side.price, 1);
    for (QWidget* widget : std::initializer_list<QWidget*>{new QLabel("交易提示:"), side.hint}) {
        widget->setParent(this);
        widget->setHidden(!OffersTradeHints());
        row->addWidget(widget);
    }
    form.addRow(label, row);
    return side;
}

price_warn_entry CPriceWarnDlg::Entry() const
{
    price_warn_entry entry = m_entry;
    entry.upperPrice = float(m_upper.price->value());
    entry.lowerPrice = float(m_lower.price->value());
    entry.upperHint = TradeHint(m_upper.hint->currentIndex());
    entry.lowerHint = TradeHint(m_lower.hint->currentIndex());
    return entry;
}

void CPriceWarnDlg::accept()
{
    if (RefuseAnyMisfit(*m_upper.price, *m_lower.price))
        return;
    if (const QString problem = CheckPriceWarning(Entry(), m_requirePrice); !problem.isEmpty())
        ShowMessageBox(problem);
    else
        QDialog::accept();
}

CFormulaWarnDlg::CFormulaWarnDlg(const formula_warn_condition& condition, QWidget* parent)
    : QDialog(parent), m_condition(condition), m_formulaBox(new QComboBox), m_paramForm(new CDescFormDlg)
{
    setWindowTitle("公式条件预警设置");
    m_formulaBox->setObjectName("formula");
    for (const tag_INDEXINFO& formula : g_calculator[FORMULA_CONDITION])
        m_formulaBox->addItem(Format("%-8s - %-16s", formula.name, formula.description));
    m_formulaBox->setCurrentIndex(std::max(0, int(condition.formulaIndex)));
    m_formulaBox->setEnabled(condition.IsFree());

    connect(m_formulaBox, &QComboBox::activated, this, &CFormulaWarnDlg::LoadForm);
    LoadForm();

    QDialogButtonBox* buttons = MakeOkCancel(this);
    const auto showNote = [this] {
        CIndexNoteDlg note(this);
        note.SetIndexByNumber(FORMULA_CONDITION, m_formulaBox->currentIndex(), false);
        note.exec();
    };
    buttons->addButton(MakeButton("用法注释", this, showNote), QDialogButtonBox::ResetRole);

    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow("预警公式:", m_formulaBox);
    form->addRow("预警周期:", new QLabel(kPeriodSlotNames[kDaySlot]));
    form->addRow(m_paramForm);
    form->addRow(
        &(new CColorLabel("注意：条件预警在下载的日线数据中进行,请确保数据完整"))->SetTextColor(QColor(240, 0, 0)));
    form->addRow(buttons);
}

void CFormulaWarnDlg::LoadForm()
{
    m_formula = g_calculator[FORMULA_CONDITION][m_formulaBox->currentIndex()];
    if (!m_condition.IsFree())
        for (size_t i = 0; i < m_formula.params.size(); ++i)
            m_formula.params[i].values[kDaySlot] = m_condition.parameters[i];
    m_paramForm->LoadIndexParams(&m_formula, kDaySlot);
}

void CFormulaWarnDlg::accept()
{
    if (m_paramForm->RefuseMisfit())
        return;
    m_condition.formulaIndex = m_formula.index;
    m_condition.name = m_formula.name;
    m_condition.period = kDaySlot;
    const ParamValues values = m_paramForm->ApplyParams();
    for (size_t i = 0; i < values.size(); ++i)
        m_condition.parameters[i] = values[i];
    QDialog::accept();
}
