#include "terminal/tools/condition_select.h"

#include "libs/skin/color_label.h"
#include "platform/files.h"
#include "platform/format.h"
#include "terminal/controls/pickers/note_dialogs.h"
#include "terminal/controls/widgets/date_picker.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/indicators/index_dialogs.h"
#include "terminal/indicators/param_form.h"
#include "terminal/tools/tool_periods.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kSecondsOfAWeek = 7 * 24 * 3600;

// The formula chosen when the dialog closed, for its next opening.
int g_lastFormula = 0;

} // namespace

CConditionSelectDlg::CConditionSelectDlg(QWidget* parent)
    : CSchemeSelectionDlg("条件选股", SchemeKind::Condition, parent), m_formula(new QComboBox),
      m_usageNote(MakeToolButton("用法注释", "usageNote")), m_form(new CDescFormDlg), m_period(new QComboBox),
      m_range(new CRangeBox), m_trendRuns(new QCheckBox("使用涨跌不定周期")), m_adjust(new QCheckBox("精确复权")),
      m_history(new QCheckBox("历史阶段选股")),
      m_start(MakeDatePicker("startDate", DateNumber(Clock::Now().addSecs(-kSecondsOfAWeek).date()))),
      m_end(MakeDatePicker("endDate", Clock::Today()))
{
    m_formula->setObjectName("formula");
    m_period->setObjectName("period");
    m_trendRuns->setObjectName("trendRuns");
    m_adjust->setObjectName("adjust");
    m_history->setObjectName("history");
    m_form->setObjectName("params");
    m_paramForm = m_form;
    m_adjust->setChecked(true);
    BuildLayout();

    for (const tag_INDEXINFO& formula : g_calculator[FORMULA_CONDITION])
        m_formula->addItem(Format("%-8s - %-16s", formula.name, formula.description));
    if (g_lastFormula < 0 || g_lastFormula >= m_formula->count())
        g_lastFormula = 0;
    m_currentFormula = m_formula->count() > 0 ? g_lastFormula : -1;
    m_formula->setCurrentIndex(m_currentFormula);
    FillPeriodCombo(*m_period);
    m_form->LoadIndexParams(g_calculator.GetIndexInfo(FORMULA_CONDITION, m_currentFormula), kDaySlot);
    EnableCombining(m_conditions.size());
    OnHistoryOption(false);

    connect(m_formula, &QComboBox::activated, this, &CConditionSelectDlg::OnFormulaChanged);
    connect(m_period, &QComboBox::activated, this, &CConditionSelectDlg::OnPeriodChanged);
    connect(m_history, &QCheckBox::clicked, this, [this] { OnHistoryOption(true); });
    connect(m_usageNote, &QPushButton::clicked, this, &CConditionSelectDlg::OnUsageNote);
}

CConditionSelectDlg::~CConditionSelectDlg()
{
    g_lastFormula = std::max(m_formula->currentIndex(), 0);
}

void CConditionSelectDlg::BuildLayout()
{
    const auto [add, remove, load, save, intoBlock, start] = MakeSchemeButtons();
    connect(add, &QPushButton::clicked, this, &CConditionSelectDlg::OnAddCondition);
    connect(remove, &QPushButton::clicked, this, &CConditionSelectDlg::OnDeleteCondition);
    SetRunLocked({m_formula, add, remove, load, save, m_all, m_any, &m_range->ChangeButton(), m_period, start,
                  intoBlock, m_adjust},
                 // The combine radios stay off for a single condition.
                 [this](QWidget* input) { return (input == m_all || input == m_any) && m_conditions.size() < 2; });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("条件选股公式"));
    top->addWidget(m_formula, 1);
    top->addWidget(m_usageNote);

    auto* params = new QGroupBox("计算参数");
    auto* paramColumn = new QVBoxLayout(params);
    m_form->setMinimumSize(230, 110);
    paramColumn->addWidget(m_form, 1);
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel("选股周期:"));
    periodRow->addWidget(m_period, 1);
    paramColumn->addLayout(periodRow);
    auto* left = new QVBoxLayout;
    left->addWidget(params, 1);
    left->addWidget(m_range);

    auto* middle = new QVBoxLayout;
    for (QPushButton* button : {add, remove, load, save})
        middle->addWidget(button);
    middle->addStretch();

    QVBoxLayout* right = MakeListColumn("选股条件列表", 220);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(middle);
    body->addLayout(right, 3);

    QLayout* counts = MakeCountsLayout();
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_start);
    dates->addWidget(new QLabel("－"));
    dates->addWidget(m_end);
    auto* options = new QVBoxLayout;
    options->addWidget(m_trendRuns);
    options->addWidget(m_adjust);
    options->addWidget(m_history);
    options->addLayout(dates);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(intoBlock);
    buttons->addWidget(start);
    buttons->addWidget(m_close);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(counts, 1);
    bottom->addLayout(options);
    bottom->addLayout(buttons);

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize); // no resize handle under a form of fixed parts
    column->addLayout(top);
    column->addLayout(body, 1);
    column->addWidget(m_status);
    column->addLayout(bottom);
}

int CConditionSelectDlg::PeriodSlot() const
{
    return std::max(m_period->currentIndex(), 0);
}

void CConditionSelectDlg::OnAddCondition()
{
    tag_INDEXINFO* formula = g_calculator.GetIndexInfo(FORMULA_CONDITION, m_currentFormula);
    if (!formula || m_form->RefuseMisfit())
        return;
    if (m_conditions.size() >= kMaxSelectionConditions)
        return void(ShowMessageBox("条件太多，不能再加入!", PromptIcon::Information));
    const ParamValues values = m_form->ApplyParams();
    selection_condition condition{};
    condition.name = formula->name;
    condition.paramCount = int32_t(formula->params.size());
    for (int i = 0; i < condition.paramCount; ++i)
        condition.values[i] = int32_t(std::lround(values[i]));
    condition.period = PeriodSlot();
    const size_t position = ConditionInsertPosition(m_conditions, condition.period);
    m_conditions.insert(m_conditions.begin() + qsizetype(position), condition);
    m_list->insertItem(int(position), ConditionLine(condition, false));
    m_list->setCurrentRow(int(position));
    EnableCombining(m_conditions.size());
}

void CConditionSelectDlg::OnDeleteCondition()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_conditions.size()))
        return;
    m_conditions.erase(m_conditions.begin() + row);
    delete m_list->takeItem(row);
    m_list->setCurrentRow(std::max(row - 1, 0));
    EnableCombining(m_conditions.size());
}

void CConditionSelectDlg::ShowConditions(int selected)
{
    m_list->clear();
    for (const selection_condition& condition : m_conditions)
        m_list->addItem(ConditionLine(condition, true));
    m_list->setCurrentRow(selected);
    EnableCombining(m_conditions.size());
}

void CConditionSelectDlg::OnFormulaChanged()
{
    if (m_formula->currentIndex() == m_currentFormula)
        return;
    m_currentFormula = m_formula->currentIndex();
    m_form->LoadIndexParams(g_calculator.GetIndexInfo(FORMULA_CONDITION, m_currentFormula), PeriodSlot());
    if (std::exchange(m_listFinished, false)) {
        m_conditions.clear();
        ShowConditions(-1);
    }
}

void CConditionSelectDlg::OnPeriodChanged()
{
    const bool dayBased = IsDayBasedSlot(PeriodSlot());
    if (!dayBased)
        m_history->setChecked(false);
    m_form->LoadIndexParams(g_calculator.GetIndexInfo(FORMULA_CONDITION, m_currentFormula), PeriodSlot());
    OnHistoryOption(false);
    m_adjust->setVisible(dayBased);
}

void CConditionSelectDlg::OnHistoryOption(bool explain)
{
    const bool history = m_history->isChecked();
    if (history && explain)
        ShowMessageBox("历史阶段选股的含义是:\r\n如果在设置的历史时间段满足条件(而不只是当天满足),就将此股票选出.",
                       PromptIcon::Information);
    m_start->setEnabled(history);
    m_end->setEnabled(history);
}

void CConditionSelectDlg::OnUsageNote()
{
    const tag_INDEXINFO* formula = g_calculator.GetIndexInfo(FORMULA_CONDITION, m_currentFormula);
    if (!formula)
        return;
    CIndexNoteDlg note(this);
    note.SetIndex(FORMULA_CONDITION, formula->name);
    note.exec();
}

void CConditionSelectDlg::RunSelection(BlockId block)
{
    if (m_conditions.empty())
        return void(ShowMessageBox("请加入选股条件!", PromptIcon::Information));
    const bool history = m_history->isChecked();
    const int startDate = DateNumber(m_start->date()), endDate = DateNumber(m_end->date());
    if (history && startDate > endDate)
        return void(ShowMessageBox("起始日期应在终至日期之前!", PromptIcon::Information));
    if (!IsRunnableSlot(PeriodSlot()))
        return void(ShowMessageBox(kUnsupportedPeriodText, PromptIcon::Information));
    if (!ConfirmLocalDataComplete(DataOfSlot(PeriodSlot())))
        return;
    std::optional<std::vector<ResolvedCondition>> resolved = ResolveConditions(g_calculator, m_conditions);
    if (!resolved) {
        m_listFinished = true;
        return void(ShowMessageBox("组合条件中有不存在的条件!", PromptIcon::Warning));
    }
    const StockList stocks = ExpandSelectionRange(m_range->Range());
    if (stocks.empty())
        return void(ShowMessageBox("请选定选股范围!或选股范围中没有股票!", PromptIcon::Warning));

    const ConditionRunOptions options{.mode = CheckedMode(),
                                      .adjust = m_adjust->isChecked(),
                                      .trendRuns = m_trendRuns->isChecked(),
                                      .history = history,
                                      .startDate = startDate,
                                      .endDate = endDate};
    ConditionEvaluator evaluator(g_calculator, std::move(*resolved), options);
    DisableForRun();
    const std::optional<StockList> selected =
        m_run.Run(stocks, "正在进行选股,请稍等... ",
                  [&](StockIndex, const stock_code_record& record) { return evaluator.Selects(record); });
    if (selected) {
        m_status->SetText("选股完毕. ");
        SaveSelection(*selected, block);
        m_listFinished = true;
    }
    EnableAfterRun();
}

void CConditionSelectDlg::OnSaveConditions()
{
    if (m_conditions.empty())
        return void(ShowMessageBox("选股条件列表中无条件,请先加入条件", PromptIcon::Warning));
    QStringList names;
    for (const selection_condition& condition : m_conditions)
        names << condition.name.Text();
    const QString name = AskSchemeName("保存条件", names.join('_').toLower(), this);
    SaveConditions(name, SchemeFileBytes(CheckedMode(), m_conditions), "文件创建错误:");
}

bool CConditionSelectDlg::LoadConditions(const QString& fileName)
{
    return ReadConditions(fileName, ParseConditionFile, m_conditions);
}
