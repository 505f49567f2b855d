#include "terminal/tools/combined_select.h"

#include "libs/skin/color_label.h"
#include "platform/clock.h"
#include "terminal/controls/widgets/date_picker.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/indicators/index_dialogs.h"
#include "terminal/indicators/param_form.h"
#include "terminal/tools/custom_quantities.h"
#include "terminal/tools/scheme_files.h"
#include "terminal/tools/tool_periods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>

#include <cmath>

namespace {

constexpr int kKindRole = Qt::UserRole, kItemRole = Qt::UserRole + 1;
constexpr int kTopNode = -1;
constexpr const char* kTabNames[] = {" 条件组 ", "全部条件 ", "系统条件 ", "用户条件 "};
constexpr const char* kPriceFieldNames[] = {"最高价", "开盘价", "最低价", "收盘价"};
constexpr int kAllFormulasTab = 1, kBuiltInTab = 2, kUserTab = 3;
constexpr char kBadOperandText[] = "条件设置有误，请在下面的条件设置中设置正确的值！";

QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int kind, int item)
{
    auto* node = new QTreeWidgetItem(parent, {text});
    node->setData(0, kKindRole, kind);
    node->setData(0, kItemRole, item);
    return node;
}

// Formulas drawn over the prices offer the four prices before their lines.
bool OffersPrices(const tag_INDEXINFO& formula)
{
    return formula.style == 1 || formula.style == 4;
}

void AddFormulaNodes(QTreeWidgetItem* top, int kind, int tab)
{
    const auto wanted = [tab](const tag_INDEXINFO& formula) {
        const bool builtIn = formula.status & STATUS_BUILT_IN;
        return tab == kBuiltInTab ? builtIn : tab == kUserTab ? !builtIn : true;
    };
    const std::vector<FormulaGroup> groups =
        tab == kAllFormulasTab ? std::vector<FormulaGroup>() : CalcInterface::GetTreeInfo(kind);
    std::vector<std::pair<int, QTreeWidgetItem*>> nodes;
    for (const FormulaGroup& group : groups) {
        if (group.parentId == kind) {
            nodes.emplace_back(group.id, AddNode(top, group.name, 10000 + kind, group.id));
            continue;
        }
        for (size_t i = 0, n = nodes.size(); i < n; ++i) {
            if (nodes[i].first == group.parentId)
                nodes.emplace_back(group.id, AddNode(nodes[i].second, group.name, 10000 + kind, group.id));
        }
    }
    for (const tag_INDEXINFO& formula : g_calculator[kind]) {
        if (!wanted(formula))
            continue;
        const QString text = kind == FORMULA_COLOR_KLINE ? formula.name + "—" + formula.description
                                                         : formula.name + ' ' + formula.description;
        if (groups.empty()) {
            AddNode(top, text, kind, formula.index);
            continue;
        }
        const auto group = std::ranges::find(nodes, formula.group, &std::pair<int, QTreeWidgetItem*>::first);
        if (group != nodes.end())
            AddNode(group->second, text, kind, formula.index);
    }
}

} // namespace

CCombinedSelectDlg::CCombinedSelectDlg(QWidget* parent)
    : CSchemeSelectionDlg("选股方案", SchemeKind::Combined, parent), m_tabs(new QTabBar), m_tree(new QTreeWidget),
      m_form(new CDescFormDlg), m_line(new QComboBox), m_operator(new QComboBox), m_operand(new QComboBox),
      m_unit(new QLabel), m_date(MakeDatePicker("conditionDate", DateNumber(Clock::Now().date()))),
      m_period(new QComboBox), m_adjust(new QCheckBox("精确复权")), m_range(new CRangeBox),
      m_note(MakeToolButton("用法注释", "usageNote"))
{
    m_tabs->setObjectName("tabs");
    m_tabs->setUsesScrollButtons(false);
    m_tree->setObjectName("conditionTree");
    m_line->setObjectName("line");
    m_operator->setObjectName("operator");
    m_operand->setObjectName("operand");
    m_period->setObjectName("period");
    m_adjust->setObjectName("adjust");
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(300, 150);
    m_operand->setEditable(true);
    m_adjust->setChecked(true);
    EnableCombining(0);
    m_date->setEnabled(false);
    FillPeriodCombo(*m_period);
    m_status->SetTextColor(QColor(240, 0, 0));
    m_status->SetText("选股在下载的日线数据中进行,请确保数据完整.");
    m_stockCount->setText(QString::number(ExpandSelectionRange(m_range->Range()).size()));
    for (const char* tab : kTabNames)
        m_tabs->addTab(tab);
    BuildLayout();
    BuildConditionTree(0);
    ShowConditionControls();
    connect(m_tabs, &QTabBar::currentChanged, this, &CCombinedSelectDlg::BuildConditionTree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CCombinedSelectDlg::OnTreeSelChanged);
    connect(m_line, &QComboBox::currentIndexChanged, this, &CCombinedSelectDlg::FillOperandCombo);
    connect(m_operator, &QComboBox::currentIndexChanged, this, &CCombinedSelectDlg::OnOperatorChanged);
    connect(m_period, &QComboBox::currentIndexChanged, this, &CCombinedSelectDlg::OnPeriodChanged);
    connect(&m_range->ChangeButton(), &QPushButton::clicked, this,
            [this] { m_stockCount->setText(QString::number(ExpandSelectionRange(m_range->Range()).size())); });
}

void CCombinedSelectDlg::BuildLayout()
{
    const auto [add, remove, load, save, intoBlock, start] = MakeSchemeButtons();
    connect(add, &QPushButton::clicked, this, &CCombinedSelectDlg::OnAddCondition);
    connect(remove, &QPushButton::clicked, this, &CCombinedSelectDlg::OnDeleteCondition);
    connect(m_note, &QPushButton::clicked, this, &CCombinedSelectDlg::OnUsageNote);
    SetRunLocked({m_tabs, m_tree, m_date, add, remove, load, save, m_all, m_any, &m_range->ChangeButton(), m_period,
                  start, intoBlock, m_line, m_operator, m_operand, m_form, m_adjust},
                 [this](QWidget* input) {
                     return ((input == m_all || input == m_any) && m_scheme.Conditions().size() < 2) ||
                            (input == m_date && m_kind < 0);
                 });

    auto* params = new QGroupBox("参数设置");
    auto* paramRows = new QGridLayout(params);
    paramRows->addWidget(m_form, 0, 0, 1, 4);
    paramRows->addWidget(m_line, 1, 0);
    paramRows->addWidget(m_operator, 1, 1);
    paramRows->addWidget(m_operand, 1, 2);
    paramRows->addWidget(m_unit, 1, 3);
    m_form->setMinimumHeight(90);
    m_paramForm = m_form;
    // The form and the combos keep their room while hidden, so that choosing a condition does not grow the window.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_form, m_line, m_operator, m_operand, m_unit}) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(m_tabs);
    left->addWidget(m_tree, 1);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel("指定日期:"));
    dateRow->addWidget(m_date);
    dateRow->addWidget(m_note);
    left->addLayout(dateRow);
    left->addWidget(params);

    auto* middle = new QVBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{add, remove, load, save})
        middle->addWidget(widget);
    middle->addStretch();
    for (QWidget* widget : std::initializer_list<QWidget*>{intoBlock, start, m_close})
        middle->addWidget(widget);

    QVBoxLayout* right = MakeListColumn("组合选股条件列表", 260);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel("周期"));
    periodRow->addWidget(m_period);
    periodRow->addWidget(m_adjust);
    periodRow->addStretch();
    right->addLayout(periodRow);
    right->addWidget(m_range);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(middle);
    body->addLayout(right, 3);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize); // no resize handle under a form of fixed parts
    column->addLayout(body, 1);
    column->addWidget(m_status);
    column->addLayout(MakeCountsLayout());
}

int CCombinedSelectDlg::PeriodSlot() const
{
    return m_period->currentIndex();
}

void CCombinedSelectDlg::BuildConditionTree(int tab)
{
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    QTreeWidgetItem* root = m_tree->invisibleRootItem();
    AddFormulaNodes(AddNode(root, "指标选股", kTopNode, 0), FORMULA_INDICATOR, tab);
    for (const auto& [name, group] : {std::pair{"财务选股", QuantityTab::Base}, {"行情选股", QuantityTab::Quote}}) {
        QTreeWidgetItem* top = AddNode(root, name, kTopNode, int(group) + 1);
        for (const custom_quantity& quantity : CustomQuantities()) {
            if (tab != kUserTab && quantity.tab == group)
                AddNode(top, quantity.name, kSystemDataCondition, quantity.id);
        }
    }
    AddFormulaNodes(AddNode(root, "条件选股", kTopNode, 3), FORMULA_CONDITION, tab);
    QTreeWidgetItem* colours = AddNode(root, "K线选股", kTopNode, 4);
    if (tab != kUserTab)
        AddFormulaNodes(colours, FORMULA_COLOR_KLINE, kAllFormulasTab);
    m_tree->setUpdatesEnabled(true);
    m_kind = m_item = -1;
    m_formula = nullptr;
    ShowConditionControls();
}

void CCombinedSelectDlg::OnTreeSelChanged()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    m_kind = item ? item->data(0, kKindRole).toInt() : -1;
    m_item = item ? item->data(0, kItemRole).toInt() : -1;
    const bool condition = m_kind >= 0 && m_kind < 10000 && m_item >= 0;
    if (!condition)
        m_kind = m_item = -1;
    m_date->setEnabled(condition);
    m_formula = condition && m_kind != kSystemDataCondition ? g_calculator.GetIndexInfo(m_kind, m_item) : nullptr;
    const custom_quantity* quantity = m_kind == kSystemDataCondition ? FindQuantity(m_item) : nullptr;
    m_unit->setText(quantity ? quantity->unit : "");
    ShowConditionControls();
}

void CCombinedSelectDlg::ShowConditionControls()
{
    const bool formula = m_formula != nullptr;
    // Only a formula has a note; a group node, the top nodes and the system data have none.
    m_note->setEnabled(formula);
    m_form->setVisible(formula);
    m_form->LoadIndexParams(m_formula, PeriodSlot());
    const bool compares = (m_kind == kIndicatorCondition && formula) || m_kind == kSystemDataCondition;
    m_line->setVisible(m_kind == kIndicatorCondition && formula);
    m_operator->setVisible(compares);
    m_operand->setVisible(compares);
    m_unit->setVisible(m_kind == kSystemDataCondition);
    if (!compares)
        return;
    const QSignalBlocker lineBlock(m_line), operatorBlock(m_operator);
    m_line->clear();
    m_operator->clear();
    m_operand->clear();
    if (m_kind == kIndicatorCondition) {
        if (OffersPrices(*m_formula)) {
            for (const char* field : kPriceFieldNames)
                m_line->addItem(field);
        }
        for (const FormulaLine& line : m_formula->lines)
            m_line->addItem(line.name);
    }
    const int operators = m_kind == kSystemDataCondition ? kRankedBottom + 1 : kTurnsDownOp + 1;
    for (int code = 0; code < operators; ++code)
        m_operator->addItem(kOperatorTexts[code]);
    m_line->setCurrentIndex(0);
    m_operator->setCurrentIndex(0);
    FillOperandCombo();
}

void CCombinedSelectDlg::FillOperandCombo()
{
    if (m_kind != kIndicatorCondition)
        return;
    const QString remembered = m_operand->currentText();
    m_operand->clear();
    for (int i = 0; i < m_line->count(); ++i) {
        if (i != m_line->currentIndex())
            m_operand->addItem(m_line->itemText(i));
    }
    const int found = m_operand->findText(remembered);
    if (found >= 0)
        m_operand->setCurrentIndex(found);
    else if (remembered == m_line->currentText())
        m_operand->setCurrentIndex(0);
    else
        m_operand->setCurrentText(remembered);
}

void CCombinedSelectDlg::OnOperatorChanged()
{
    const int code = m_operator->currentIndex();
    if (code >= kRisingOp) {
        m_operand->setVisible(false);
        return;
    }
    m_operand->setVisible(true);
    if (IsRankingOperator(code)) {
        m_operand->clear();
        m_operand->setCurrentText("");
        m_unit->setText("");
        return;
    }
    FillOperandCombo();
    if (const custom_quantity* quantity = m_kind == kSystemDataCondition ? FindQuantity(m_item) : nullptr)
        m_unit->setText(quantity->unit);
}

void CCombinedSelectDlg::OnPeriodChanged()
{
    if (m_formula)
        m_form->LoadIndexParams(m_formula, PeriodSlot());
}

void CCombinedSelectDlg::OnUsageNote()
{
    if (!m_formula)
        return;
    CIndexNoteDlg note(this);
    note.SetIndex(m_kind, m_formula->name);
    note.exec();
}

std::optional<scheme_condition> CCombinedSelectDlg::MakeCondition()
{
    if (m_formula && m_form->RefuseMisfit())
        return std::nullopt;
    scheme_condition c;
    c.kind = m_kind;
    c.item = m_item;
    c.date = DateNumber(m_date->date());
    QString text = m_date->date().toString("yy-MM-dd ");
    const bool operandShown = m_operand->isVisible();
    const QString operand = operandShown ? m_operand->currentText().trimmed() : QString();
    const int code = m_operator->currentIndex();
    if (m_formula) {
        const ParamValues values = m_form->ApplyParams();
        c.params.assign(values.begin(), values.begin() + qsizetype(m_formula->params.size()));
    }
    QStringList shown;
    for (const float value : c.params)
        shown << QString::number(value, 'f', 0).trimmed();
    const bool ranking = (m_kind == kIndicatorCondition || m_kind == kSystemDataCondition) && IsRankingOperator(code);
    if (ranking) {
        bool number = false;
        const double value = operand.toDouble(&number);
        if (!number || std::abs(value - std::trunc(value)) > 0.00001)
            return ShowMessageBox(kBadOperandText, PromptIcon::Error), std::nullopt;
    }
    switch (m_kind) {
    case kIndicatorCondition: {
        text += m_formula->name + (shown.isEmpty() ? "" : "(" + shown.join(',') + ")") + ":" + m_line->currentText() +
                m_operator->currentText() + operand;
        const int prices = OffersPrices(*m_formula) ? 4 : 0;
        const auto operandOf = [prices](int entry) {
            return entry < prices ? condition_operand{kPriceField, int16_t(entry), 0}
                                  : condition_operand{kFormulaLine, int16_t(entry - prices), 0};
        };
        const int line = m_line->currentIndex();
        c.left = operandOf(line);
        c.op = int16_t(code);
        if (ranking) {
            c.right = {{kConstant, 0, operand.toFloat()}};
            break;
        }
        // The operand is another line or price of the formula, or a number. The line moves that have no operand
        // compare the line with itself.
        const int entry = m_line->findText(operand);
        if (entry >= 0)
            c.right = {operandOf(entry)};
        else if (!operand.isEmpty())
            c.right = {{kConstant, 0, operand.toFloat()}};
        else
            c.right = {c.left};
        break;
    }
    case kSystemDataCondition:
        text += FindQuantity(m_item)->name + m_operator->currentText() + operand + m_unit->text();
        c.left = {kSystemData, 0, 0};
        c.op = int16_t(code);
        c.right = {{kConstant, 0, operand.toFloat()}};
        break;
    case kFormulaCondition:
        text += m_formula->name + ' ' + (shown.isEmpty() || shown.size() > 6 ? "" : "(" + shown.join(',') + ")");
        c.left = {kFormulaLine, 0, 0};
        break;
    case kColorKLineCondition:
        text += m_formula->name;
        c.left = {kFormulaLine, 0, 0};
        break;
    }
    c.text = text.trimmed();
    return c;
}

void CCombinedSelectDlg::OnAddCondition()
{
    if (m_kind < 0 || m_item < 0 || (m_kind != kSystemDataCondition && !m_formula))
        return;
    if (m_scheme.Conditions().size() >= kMaxSchemeConditions)
        return void(ShowMessageBox("条件太多，不能再加入!", PromptIcon::Information));
    if (m_operand->isVisible() && m_operand->currentText().trimmed().isEmpty())
        return void(ShowMessageBox(kBadOperandText, PromptIcon::Error));
    const std::optional<scheme_condition> condition = MakeCondition();
    if (!condition)
        return;
    if (m_scheme.HasConditionText(condition->text))
        return void(ShowMessageBox("添加的条件已有重复，请重新设置！", PromptIcon::Warning));
    if (IsRankingOperator(condition->op))
        m_scheme.RegisterRanking(int(m_scheme.Conditions().size()));
    m_scheme.AddCondition(*condition);
    ShowConditions(int(m_scheme.Conditions().size()) - 1);
}

void CCombinedSelectDlg::OnDeleteCondition()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_scheme.Conditions().size()))
        return;
    m_scheme.RemoveCondition(row);
    ShowConditions(m_scheme.Conditions().empty() ? -1 : std::max(row - 1, 0));
}

void CCombinedSelectDlg::ShowConditions(int selected)
{
    m_list->clear();
    for (const scheme_condition& condition : m_scheme.Conditions())
        m_list->addItem(condition.text);
    m_list->setCurrentRow(selected);
    EnableCombining(m_scheme.Conditions().size());
}

void CCombinedSelectDlg::OnSaveConditions()
{
    if (m_scheme.Conditions().empty())
        return void(ShowMessageBox("选股条件列表中无条件,请先加入条件", PromptIcon::Warning));
    SaveConditions(AskSchemeName("保存条件", "my1", this).toLower(), m_scheme.FileBytes(), "文件创建错误!");
}

bool CCombinedSelectDlg::LoadConditions(const QString& fileName)
{
    // The file is read whole first, so that a broken one leaves the list as it was.
    const int today = g_localDataDate > 0 ? g_localDataDate : DateNumber(Clock::Now().date());
    std::optional<CSelectScheme> read = ReadSchemeFile(fileName, [today](QByteArrayView bytes) {
        CSelectScheme scheme;
        return scheme.ReadFile(bytes, today) ? std::optional(std::move(scheme)) : std::nullopt;
    });
    if (!read)
        return false;
    read->RegisterLoadedRankings();
    m_scheme = std::move(*read);
    ShowConditions(int(m_scheme.Conditions().size()) - 1);
    return true;
}

void CCombinedSelectDlg::RunSelection(BlockId block)
{
    if (m_scheme.Conditions().empty())
        return void(ShowMessageBox("请设定选股条件!", PromptIcon::Information));
    if (!IsRunnableSlot(PeriodSlot()))
        return void(ShowMessageBox(kUnsupportedPeriodText, PromptIcon::Information));
    if (!ConfirmLocalDataComplete(DataOfSlot(PeriodSlot())))
        return;
    m_scheme.SetLogic(CheckedMode());
    const StockList stocks = ExpandSelectionRange(m_range->Range());
    if (stocks.empty())
        return void(ShowMessageBox("请选定选股范围!或选股范围中没有股票!", PromptIcon::Warning));

    const int end = m_scheme.LatestConditionDate();
    const QDate endDay = DateOf(end);
    constexpr int kDaysLoaded = 1098;
    const CombinedRunOptions options{PeriodSlot(), m_adjust->isChecked(), DateNumber(endDay.addDays(-kDaysLoaded)),
                                     end};
    const CSelectScheme scheme = m_scheme; // the run's own copy
    CombinedEvaluator evaluator(g_calculator, scheme, options);
    DisableForRun();
    const std::optional<StockList> selected = m_run.Run(
        stocks, "正在进行选股,请稍等... ",
        [&](StockIndex stock, const stock_code_record& record) { return evaluator.Selects(stock, record); },
        scheme.HasRanking() ? SelectionRun::Count::AtEnd : SelectionRun::Count::Running);
    if (selected) {
        const StockList result = evaluator.Finish(*selected, stocks);
        m_selectedCount->setText(
            QString::asprintf("%d/%.1f%%", int(result.size()), result.size() * 100.0 / double(stocks.size())));
        m_status->SetText("选股完毕. ");
        SaveSelection(result, block);
    }
    EnableAfterRun();
}
