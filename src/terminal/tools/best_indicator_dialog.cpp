#include "terminal/tools/best_indicator_dialog.h"

#include "libs/skin/color_label.h"
#include "platform/format.h"
#include "platform/wait.h"
#include "terminal/controls/widgets/date_picker.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/tools/best_indicator.h"
#include "terminal/tools/selection_dialog.h"
#include "terminal/tools/tool_periods.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <set>

namespace {

constexpr QColor kHintColor{240, 0, 0};
constexpr QColor kRunningColor{255, 0, 0};
constexpr QColor kDoneColor{0, 0, 255};
constexpr QColor kStoppedColor{132, 0, 0};
constexpr int kProgressStep = 50;
constexpr int kQuoteRefreshSeconds = 600;
// The security looked at when the active view stands for none.
constexpr StockIndex kFallbackStock = 14;

QLineEdit* MakeCount(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMaximumWidth(80);
    return edit;
}

} // namespace

CBestIndexDlg::CBestIndexDlg(QWidget* parent)
    : CTestRunDialog(parent), m_stock(GetActiveViewStock()), m_list(new QTreeWidget), m_status(new CColorLabel),
      m_periods(new QComboBox), m_targets(new QComboBox), m_progress(new CColorProgressCtrl),
      m_stockCount(MakeCount("stockCount")), m_total(MakeCount("total")), m_done(MakeCount("done")),
      m_allBars(new QRadioButton("全部本地数据")), m_dateRange(new QRadioButton),
      m_start(MakeDatePicker("start", DateNumber(Clock::Now().date().addDays(-365)))),
      m_end(MakeDatePicker("end", DateNumber(Clock::Now().date()))), m_ok(new QPushButton("开始测试")),
      m_selectAllButton(MakeToolButton("全部选中", "selectAll")), m_close(MakeToolButton("关闭", "close"))
{
    if (!g_stockTable->GetRecord(m_stock))
        m_stock = kFallbackStock;
    const stock_code_record* record = g_stockTable->GetRecord(m_stock);
    setWindowTitle("探索最佳指标--" + (record ? record->Name() : QString()));
    m_status->setObjectName("status");
    m_status->SetTextColor(kHintColor).SetText("测试前,请确保下载的日线数据完整.");
    m_periods->setObjectName("periods");
    m_targets->setObjectName("targets");
    m_ok->setObjectName("ok");
    m_ok->setDefault(true);
    FillPeriodCombo(*m_periods);
    for (const char* name : kSystemTargetNames)
        m_targets->addItem(name);
    m_stockCount->setText("1");
    m_allBars->setChecked(true);
    m_start->setEnabled(false);
    m_end->setEnabled(false);

    m_list->setObjectName("formulas");
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({"指标名称", "目标收益(%)", "盈利交易", "亏损交易", "指标参数"});
    const int widths[] = {80, 80, 70, 70, 100};
    for (int i = 0; i < 5; ++i) {
        m_list->setColumnWidth(i, widths[i]);
        m_list->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    }
    FillFormulas({});

    auto* settings = new QGridLayout;
    int row = 0;
    settings->addWidget(new QLabel("计算周期:"), row, 0);
    settings->addWidget(m_periods, row++, 1);
    settings->addWidget(new QLabel("测试目标:"), row, 0);
    settings->addWidget(m_targets, row++, 1);
    settings->addWidget(new QLabel("股票总数:"), row, 0);
    settings->addWidget(m_stockCount, row++, 1);
    settings->addWidget(new QLabel("测试总量:"), row, 0);
    settings->addWidget(m_total, row++, 1);
    settings->addWidget(new QLabel("已完成量:"), row, 0);
    settings->addWidget(m_done, row++, 1);
    settings->addWidget(new QLabel("测试时段:"), row, 0);
    settings->addWidget(m_allBars, row++, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_dateRange);
    dates->addWidget(m_start);
    dates->addWidget(new QLabel("－"));
    dates->addWidget(m_end);
    settings->addLayout(dates, row++, 0, 1, 2);
    settings->addWidget(m_progress, row++, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_selectAllButton);
    buttons->addWidget(m_close);
    settings->addLayout(buttons, row++, 0, 1, 2);
    settings->setRowStretch(row, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(m_status);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(settings);

    connect(m_periods, &QComboBox::currentIndexChanged, this, &CBestIndexDlg::OnPeriodChanged);
    connect(m_allBars, &QRadioButton::toggled, this, [this](bool all) {
        m_start->setEnabled(!all);
        m_end->setEnabled(!all);
    });
    connect(m_ok, &QPushButton::clicked, this, &CBestIndexDlg::OnOK);
    connect(m_selectAllButton, &QPushButton::clicked, this, &CBestIndexDlg::OnSelectAll);
    connect(m_close, &QPushButton::clicked, this, &CBestIndexDlg::reject);
    resize(760, 400);
}

void CBestIndexDlg::FillFormulas(const std::set<int>& checked)
{
    for (int i = 0; const tag_INDEXINFO* formula = g_calculator.GetIndexInfo(FORMULA_SYSTEM, i); ++i) {
        auto* row = new QTreeWidgetItem(m_list, {formula->name});
        row->setData(0, Qt::UserRole, i);
        row->setCheckState(0, checked.contains(i) ? Qt::Checked : Qt::Unchecked);
        for (int c = 0; c < 5; ++c)
            row->setTextAlignment(c, Qt::AlignCenter);
    }
}

std::vector<int> CBestIndexDlg::RefillFormulaList()
{
    std::set<int> checked;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (const QTreeWidgetItem* row = m_list->topLevelItem(i); row->checkState(0) == Qt::Checked)
            checked.insert(row->data(0, Qt::UserRole).toInt());
    }
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    FillFormulas(checked);
    m_list->setUpdatesEnabled(true);
    m_list->setFocus();
    std::vector<int> selected;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (const QTreeWidgetItem* row = m_list->topLevelItem(i); row->checkState(0) == Qt::Checked)
            selected.push_back(row->data(0, Qt::UserRole).toInt());
    }
    return selected;
}

void CBestIndexDlg::OnSelectAll()
{
    m_selectAll = !m_selectAll;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, m_selectAll ? Qt::Checked : Qt::Unchecked);
    m_selectAllButton->setText(m_selectAll ? "全部取消" : "全部选中");
    RefillFormulaList();
}

void CBestIndexDlg::OnPeriodChanged()
{
    const bool dayBased = IsDayBasedSlot(m_periods->currentIndex());
    m_dateRange->setEnabled(dayBased);
    if (!dayBased)
        m_allBars->setChecked(true);
}

void CBestIndexDlg::EnableControls(bool enable)
{
    for (QWidget* input : std::initializer_list<QWidget*>{m_periods, m_targets, m_ok, m_selectAllButton})
        input->setEnabled(enable);
    m_close->setText(enable ? "关闭" : "中止测试");
}

bool CBestIndexDlg::CheckStop(size_t done)
{
    if (done % kPumpInterval != 0)
        return false;
    if (DispatchPendingMessages() && m_running)
        return false;
    m_running = false;
    m_progress->SetPos(0);
    m_status->SetTextColor(kStoppedColor).SetText("测试中断!");
    return true;
}

bool CBestIndexDlg::SearchFormula(int formula, const ParamTestSetup& setup, HeldBars& held, size_t& done, size_t total)
{
    tag_INDEXINFO* record = g_calculator.GetIndexInfo(FORMULA_SYSTEM, formula);
    if (!record)
        return false;
    const std::vector<FormulaParam> kept = record->params;
    const ParamGrid grid(record->params);
    const size_t combinations = std::max<size_t>(grid.Count(), 1);
    std::optional<RoundTripScore> best;
    ParamValues bestValues = {};
    bool stopped = false;
    for (size_t c = 0; c < combinations && !stopped; ++c) {
        const ParamValues values = grid.ValuesOf(c);
        ApplyParamValues(*record, setup.slot, values);
        held.Feed();
        const CalcOutput output = g_calculator.Calc(FORMULA_SYSTEM, formula);
        if (!output.empty()) {
            const auto score = ScoreRoundTrips(held.Bars(), SystemSignals(output, held.Count()), setup.target);
            if (score && (!best || score->score > best->score)) {
                best = score;
                bestValues = values;
            }
        }
        if (++done % kProgressStep == 0) {
            m_progress->SetPos(int(std::min(done, total)));
            m_done->setText(QString::number(done));
        }
        stopped = CheckStop(done);
    }
    record->params = kept;
    if (stopped)
        return false;
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount() && !row; ++i) {
        if (m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == formula)
            row = m_list->topLevelItem(i);
    }
    if (!row)
        return true;
    if (!best)
        return row->setText(1, "----"), true;
    row->setText(1, Format("%3.1f", best->score * 100));
    row->setText(2, Format("%d", best->wins));
    row->setText(3, Format("%d", best->losses));
    row->setText(4, ParamValuesText(bestValues, grid.ParamCount()));
    return true;
}

void CBestIndexDlg::OnOK()
{
    if (!m_idle)
        return;
    const bool range = m_dateRange->isChecked();
    if (range && m_start->date() > m_end->date())
        return void(ShowMessageBox("起始日期应在终至日期之前!", PromptIcon::Information));
    const int slot = m_periods->currentIndex();
    if (!IsRunnableSlot(slot))
        return void(ShowMessageBox(kUnsupportedPeriodText, PromptIcon::Information));
    if (!ConfirmLocalDataComplete(DataOfSlot(slot)))
        return;
    const std::vector<int> formulas = RefillFormulaList();
    // A formula without parameters runs once, but is not counted in the plan.
    size_t total = 0;
    for (const int formula : formulas) {
        if (const tag_INDEXINFO* record = g_calculator.GetIndexInfo(FORMULA_SYSTEM, formula))
            total += ParamGrid(record->params).Count();
    }
    m_total->setText(QString::number(total));
    m_done->clear();
    m_progress->SetRange(0, int(std::min<size_t>(total, std::numeric_limits<int>::max())));
    m_progress->SetPos(0);
    m_status->SetTextColor(kRunningColor).SetText("正在进行测试...");
    m_idle = false;
    m_running = true;
    EnableControls(false);
    m_close->setFocus();
    const CalcBusyScope busy;
    StartQuoteRefreshIfDue(kQuoteRefreshSeconds);
    // The window shows the run at once: its disabled inputs and the button that stops it.
    PumpEventsNow();

    const ParamTestSetup setup{.kind = FORMULA_SYSTEM,
                               .slot = slot,
                               .start = range ? tag_NTime::FromDate(DateNumber(m_start->date())) : tag_NTime{},
                               .end = range ? tag_NTime::FromDate(DateNumber(m_end->date())) : tag_NTime{},
                               .target = m_targets->currentIndex()};
    HeldBars held(g_calculator);
    const stock_code_record* record = g_stockTable->GetRecord(m_stock);
    size_t done = 0;
    bool finished = true;
    for (const int formula : formulas) {
        if (!record ||
            held.Load(*record,
                      {.period = PeriodCodeOfSlot(slot), .adjust = true, .start = setup.start, .end = setup.end}) <= 0)
            continue;
        if (!SearchFormula(formula, setup, held, done, total)) {
            finished = false;
            break;
        }
    }
    if (finished) {
        m_progress->SetPos(int(std::min<size_t>(total, std::numeric_limits<int>::max())));
        m_done->setText(QString::number(total));
        m_status->SetTextColor(kDoneColor).SetText("测试完毕!");
    }
    m_running = false;
    m_idle = true;
    EnableControls(true);
}
