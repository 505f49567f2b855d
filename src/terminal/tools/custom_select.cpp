#include "terminal/tools/custom_select.h"

#include "libs/skin/color_label.h"
#include "platform/field_caption.h"
#include "platform/field_texts.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/input_method.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/pickers/note_dialogs.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {

constexpr const char* kComparisonNames[] = {"大于", "等于", "小于"};
constexpr const char* kComparisonSigns[] = {">", "=", "<"};
// An equal comparison holds within this much.
constexpr double kEqualTolerance = 0.0001;

} // namespace

custom_condition MakeCustomCondition(const custom_quantity& quantity, CustomComparison comparison, double value)
{
    custom_condition condition{quantity.id, comparison, 0, {}};
    QString text;
    if (quantity.whole) {
        const auto whole = int32_t(std::clamp<double>(std::round(value), INT32_MIN, INT32_MAX));
        condition.value = std::bit_cast<uint32_t>(whole);
        text = Format("%s %s %d%s", quantity.name, kComparisonSigns[comparison], whole, quantity.unit);
    } else {
        condition.value = std::bit_cast<uint32_t>(float(value));
        text = Format("%s %s %.2f%s", quantity.name, kComparisonSigns[comparison], value, quantity.unit);
    }
    condition.text = text;
    return condition;
}

bool EvaluateCondition(const custom_condition& condition, const QuantitySource& source)
{
    const custom_quantity* quantity = FindQuantity(condition.quantity);
    const std::optional<double> value = quantity ? QuantityValue(condition.quantity, source) : std::nullopt;
    if (!value)
        return false;
    const double limit = condition.Value(*quantity);
    switch (condition.comparison) {
    case kGreater: return *value > limit;
    case kEqual: return std::abs(*value - limit) < kEqualTolerance;
    case kLess: return *value < limit;
    }
    return false;
}

CCustomConditionDlg::CCustomConditionDlg(const custom_quantity& quantity, const custom_condition* editing,
                                         QWidget* parent)
    : QDialog(parent), m_quantity(quantity), m_comparison(new QComboBox), m_value(new QLineEdit)
{
    setWindowTitle(editing ? "修改定制条件" : "添加定制条件");
    auto* name = new CColorLabel(quantity.name);
    name->SetTextColor(QColor(0, 0, 255));
    m_comparison->setObjectName("comparison");
    m_value->setObjectName("value");
    for (const char* comparison : kComparisonNames)
        m_comparison->addItem(comparison);
    // Whatever is typed stays; OK refuses a text that is not the number the quantity takes.
    SwitchImeOff(*m_value);
    if (editing) {
        m_comparison->setCurrentIndex(std::clamp(editing->comparison, 0, 2));
        m_value->setText(quantity.whole ? QString::number(int(editing->Value(quantity)))
                                        : QString::number(editing->Value(quantity), 'f', 2));
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(name, 0, 0, 1, 3);
    grid->addWidget(m_comparison, 1, 0);
    grid->addWidget(m_value, 1, 1);
    grid->addWidget(new QLabel(quantity.unit), 1, 2);
    grid->addWidget(MakeOkCancel(this, editing ? "确定修改" : "加入条件"), 2, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    m_value->setFocus();
}

void CCustomConditionDlg::accept()
{
    bool number = false;
    const QString text = m_value->text().trimmed();
    const double value = m_quantity.whole ? text.toInt(&number) : text.toDouble(&number);
    if (!number) {
        // The value's caption is the quantity that heads the dialog.
        ShowMessageBox(
            NamedRefusal(m_quantity.name, RefusalText(m_quantity.whole ? FieldKind::WholeNumber : FieldKind::Number)),
            PromptIcon::Information);
        m_value->setFocus();
        return m_value->selectAll();
    }
    m_condition = MakeCustomCondition(m_quantity, CustomComparison(m_comparison->currentIndex()), value);
    QDialog::accept();
}

CCustomSelectDlg::CCustomSelectDlg(QWidget* parent)
    : CSchemeSelectionDlg("定制选股", SchemeKind::Custom, parent), m_tabs(new QTabBar), m_quantities(new QListWidget),
      m_range(new CRangeBox), m_adjust(new QCheckBox("精确复权"))
{
    m_tabs->setObjectName("tabs");
    m_quantities->setObjectName("quantities");
    m_adjust->setObjectName("adjust");
    for (const char* tab : kQuantityTabNames)
        m_tabs->addTab(QString(tab).trimmed());
    BuildLayout();
    FillQuantityList();
    connect(m_tabs, &QTabBar::currentChanged, this, &CCustomSelectDlg::OnTabChanged);
    connect(m_quantities, &QListWidget::itemDoubleClicked, this, &CCustomSelectDlg::OnAddCondition);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CCustomSelectDlg::OnModifyCondition);
}

void CCustomSelectDlg::BuildLayout()
{
    const auto [add, remove, load, save, intoBlock, start] = MakeSchemeButtons();
    auto* modify = MakeToolButton("修改条件", "modifyCondition");
    connect(add, &QPushButton::clicked, this, &CCustomSelectDlg::OnAddCondition);
    connect(modify, &QPushButton::clicked, this, &CCustomSelectDlg::OnModifyCondition);
    connect(remove, &QPushButton::clicked, this, &CCustomSelectDlg::OnDeleteCondition);
    SetRunLocked({m_tabs, m_quantities, m_list, add, modify, remove, load, save, m_all, m_any, &m_range->ChangeButton(),
                  start, intoBlock, m_adjust});

    auto* left = new QVBoxLayout;
    left->addWidget(m_tabs);
    m_quantities->setMinimumSize(180, 160);
    left->addWidget(m_quantities, 1);
    left->addWidget(m_range);
    auto* middle = new QVBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{add, modify, remove, load, save, m_adjust})
        middle->addWidget(widget);
    middle->addStretch();
    QVBoxLayout* right = MakeListColumn("组合选股条件列表", 220);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(middle);
    body->addLayout(right, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(intoBlock);
    buttons->addWidget(start);
    buttons->addWidget(m_close);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize); // no resize handle under a form of fixed parts
    column->addLayout(body, 1);
    column->addWidget(m_status);
    column->addLayout(MakeCountsLayout());
    column->addLayout(buttons);
}

std::vector<const custom_quantity*> CCustomSelectDlg::TabQuantities() const
{
    std::vector<const custom_quantity*> quantities;
    for (const custom_quantity& quantity : CustomQuantities()) {
        if (int(quantity.tab) == m_tabs->currentIndex())
            quantities.push_back(&quantity);
    }
    return quantities;
}

void CCustomSelectDlg::OnTabChanged()
{
    FillQuantityList();
}

void CCustomSelectDlg::FillQuantityList()
{
    m_quantities->clear();
    for (const custom_quantity* quantity : TabQuantities())
        m_quantities->addItem(quantity->name);
    m_quantities->setCurrentRow(0);
}

void CCustomSelectDlg::ShowConditions(int selected)
{
    m_list->clear();
    for (const custom_condition& condition : m_conditions)
        m_list->addItem(condition.text.Text());
    m_list->setCurrentRow(selected);
}

void CCustomSelectDlg::OnAddCondition()
{
    const std::vector<const custom_quantity*> quantities = TabQuantities();
    const int row = m_quantities->currentRow();
    if (row < 0 || row >= int(quantities.size()))
        return;
    if (m_conditions.size() >= kMaxCustomConditions)
        return void(ShowMessageBox("条件太多，不能再加入!", PromptIcon::Information));
    CCustomConditionDlg dialog(*quantities[row], nullptr, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_conditions.push_back(dialog.Condition());
    ShowConditions(int(m_conditions.size()) - 1);
}

void CCustomSelectDlg::OnModifyCondition()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_conditions.size()))
        return;
    const custom_quantity* quantity = FindQuantity(m_conditions[row].quantity);
    if (!quantity)
        return;
    CCustomConditionDlg dialog(*quantity, &m_conditions[row], this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_conditions[row] = dialog.Condition();
    ShowConditions(row);
}

void CCustomSelectDlg::OnDeleteCondition()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_conditions.size()))
        return;
    m_conditions.erase(m_conditions.begin() + row);
    ShowConditions(m_conditions.empty() ? -1 : std::max(row - 1, 0));
}

void CCustomSelectDlg::RunSelection(BlockId block)
{
    if (m_conditions.empty())
        return void(ShowMessageBox("请设定选股条件!", PromptIcon::Information));
    const StockList stocks = ExpandSelectionRange(m_range->Range());
    if (stocks.empty())
        return void(ShowMessageBox("请选定选股范围!或选股范围中没有股票!", PromptIcon::Warning));
    const bool any = m_any->isChecked(), adjust = m_adjust->isChecked();
    const std::vector<custom_condition> conditions = m_conditions;
    DisableForRun();
    const std::optional<StockList> selected =
        m_run.Run(stocks, "正在进行选股...", [&](StockIndex stock, const stock_code_record& record) {
            const quote_snapshot quote = g_stockTable->GetQuote(&record);
            const QuantitySource source{record, quote, stock, adjust};
            for (const custom_condition& condition : conditions) {
                if (EvaluateCondition(condition, source) == any)
                    return any;
            }
            return !any;
        });
    if (selected) {
        m_status->SetText("选股完毕.");
        SaveSelection(*selected, block);
    }
    EnableAfterRun();
}

void CCustomSelectDlg::OnSaveConditions()
{
    if (m_conditions.empty())
        return;
    const QString name = AskSchemeName("保存组合条件", "", this).toLower();
    SaveConditions(name, SchemeFileBytes(CheckedMode(), m_conditions), "文件创建错误!");
}

bool CCustomSelectDlg::LoadConditions(const QString& fileName)
{
    return ReadConditions(fileName, ParseCustomFile, m_conditions);
}
