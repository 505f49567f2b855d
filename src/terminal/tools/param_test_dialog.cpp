#include "terminal/tools/param_test_dialog.h"

#include "libs/skin/color_label.h"
#include "platform/field_caption.h"
#include "platform/field_texts.h"
#include "platform/format.h"
#include "platform/input_method.h"
#include "platform/wait.h"
#include "terminal/controls/lists/drag_list.h"
#include "terminal/controls/pickers/select_stock_dialog.h"
#include "terminal/controls/widgets/date_picker.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/indicators/formula_editor.h"
#include "terminal/indicators/index_dialogs.h"
#include "terminal/tools/performance_chart.h"
#include "terminal/tools/selection_dialog.h"
#include "terminal/tools/tool_periods.h"
#include "terminal/tools/trade_detail.h"
#include "terminal/workspace/main_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

#include <cstdlib>

namespace {

constexpr QColor kHintColor{240, 0, 0};
constexpr QColor kRunningColor{255, 0, 0};
constexpr QColor kDoneColor{0, 0, 255};
constexpr QColor kStoppedColor{132, 0, 0};
constexpr int kSearchProgressStep = 50;
constexpr int kQuoteRefreshSeconds = 600;

struct ResultColumn {
    const char* header;
    int width;
};
constexpr int kNameColumn = 0;

// The statistics of a parameter-return test, by kind: the shown columns are those whose flags are set.
constexpr ResultColumn kSystemColumns[CParamTestDlg::kColumnCount] = {
    {"股票名称", 90},    {"同期涨幅", 80},    {"总收益(%)", 80},   {"盈利次数", 65},    {"亏损次数", 65},
    {"平均收益(%)", 80}, {"去顶收益(%)", 80}, {"盈利平均(%)", 80}, {"亏损平均(%)", 80}, {"最大收益(%)", 80},
    {"最大亏损(%)", 80}, {"交易次数", 65},    {"盈亏系数(%)", 80}};
constexpr ResultColumn kSelectionColumns[] = {{"股票名称", 90},
                                              {"同期涨幅", 80},
                                              {"交易次数", 65},
                                              {"总计最大涨幅(%)", 120},
                                              {"平均最大涨幅(%)", 120},
                                              {"总计最小亏损(%)", 120},
                                              {"平均最小亏损(%)", 120},
                                              {"加权均价总盈亏(%)", 140},
                                              {"加权均价平均盈亏(%)", 140},
                                              {"统计周期总盈亏(%)", 140},
                                              {"统计周期平均盈亏(%)", 140}};
constexpr ResultColumn kSystemBestColumns[] = {
    {"股票名称", 80}, {"总收益(%)", 80}, {"盈利次数", 65}, {"亏损次数", 65}, {"指标参数", 90}};
constexpr ResultColumn kSelectionBestColumns[] = {
    {"股票名称", 80}, {"目标收益(%)", 80}, {"交易次数", 65}, {"指标参数", 90}};

// The optional columns of 更多收益测试^, from this flag on.
constexpr int kSystemOptionalFrom = 5, kSelectionOptionalFrom = 3, kOptionalCount = 8;

std::span<const ResultColumn> ReturnColumns(int kind)
{
    if (kind == FORMULA_SYSTEM)
        return kSystemColumns;
    return kSelectionColumns;
}

// A statistic as its column shows it, and the number that the average row sums.
struct Cell {
    bool count;
    double value;
};

Cell ReturnCell(int kind, int column, const StockTestResult& result)
{
    if (kind == FORMULA_SYSTEM) {
        switch (column) {
        case 1: return {false, result.hold};
        case 2: return {false, result.targets[0]};
        case 3: return {true, double(result.trades.wins)};
        case 4: return {true, double(result.trades.losses)};
        case 11: return {true, double(result.trades.trades)};
        case 12: return {false, result.targets[7]};
        default: return {false, result.targets[column - 4]};
        }
    }
    switch (column) {
    case 1: return {false, result.hold};
    case 2: return {true, double(result.selection.marks)};
    default: return {false, result.selection.Statistic(column - 3)};
    }
}

QString CellText(const Cell& cell)
{
    return cell.count ? Format("  %d", int(cell.value)) : Format("%5.1f", cell.value * 100);
}

StockIndex StockOfRow(const QTreeWidgetItem* row)
{
    return row ? row->data(kNameColumn, kRowDataRole).toInt() : -1;
}

QTreeWidgetItem* MakeStockRow(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    auto* row = new QTreeWidgetItem({record ? record->Name() : QString()});
    row->setData(kNameColumn, kRowDataRole, stock);
    return row;
}

} // namespace

CParamTestDlg::CParamTestDlg(int kind, QWidget* parent)
    : CTestRunDialog(parent), m_kind(kind == FORMULA_CONDITION ? FORMULA_CONDITION : FORMULA_SYSTEM),
      m_formulas(new QComboBox), m_usageNote(MakeToolButton("用法注释", "usageNote")),
      m_editFormula(MakeToolButton("修改公式", "editFormula")),
      m_moreStats(MakeToolButton("更多收益测试^", "moreStats")), m_results(new QTreeWidget), m_status(new CColorLabel),
      m_stockDetail(MakeToolButton("个股明细", "stockDetail")), m_chart(MakeToolButton("绩效图", "chart")),
      m_periods(new QComboBox), m_progress(new CColorProgressCtrl), m_stockCount(new QLineEdit),
      m_bestParams(new QRadioButton("最佳参数测试")), m_paramReturn(new QRadioButton("参数收益测试")),
      m_targets(new QComboBox), m_withFees(new QRadioButton("扣除手续费")),
      m_withoutFees(new QRadioButton("不扣除手续费")),
      m_start(MakeDatePicker("start", DateNumber(Clock::Now().date()))),
      m_end(MakeDatePicker("end", DateNumber(Clock::Now().date()))), m_statPeriod(new QLineEdit("20", this)),
      m_addStocks(MakeToolButton("加入股票", "addStocks")), m_deleteStocks(MakeToolButton("删除股票", "deleteStocks")),
      m_deleteAll(MakeToolButton("删除全部", "deleteAll")), m_ok(new QPushButton("开始测试")),
      m_close(MakeToolButton("关闭", "close"))
{
    m_columns.fill(true);
    if (m_kind == FORMULA_SYSTEM) {
        for (int k = kSystemOptionalFrom; k < kColumnCount; ++k)
            m_columns[k] = false;
    } else {
        for (const int k : {3, 5, 7, 9})
            m_columns[k] = false;
    }
    setWindowTitle(m_kind == FORMULA_SYSTEM ? "交易系统参数测试" : "条件选股参数测试");
    m_formulas->setObjectName("formulas");
    m_periods->setObjectName("periods");
    m_targets->setObjectName("targets");
    m_status->setObjectName("status");
    m_stockCount->setObjectName("stockCount");
    m_statPeriod->setObjectName("statPeriod");
    m_bestParams->setObjectName("bestParams");
    m_paramReturn->setObjectName("paramReturn");
    m_ok->setObjectName("ok");
    m_ok->setDefault(true);
    m_stockCount->setReadOnly(true);
    m_stockCount->setMaximumWidth(70);
    // Whatever is typed stays, and OK refuses a text that is no whole number of the range.
    SwitchImeOff(*m_statPeriod);
    m_statPeriod->setMaximumWidth(70);
    m_status->SetTextColor(kHintColor).SetText("测试前,请确保下载的日线数据完整.");
    m_stockDetail->setEnabled(false);
    m_chart->setEnabled(false);
    m_chart->setVisible(m_kind == FORMULA_SYSTEM);
    m_withFees->setChecked(true);
    m_paramReturn->setChecked(true);
    FillPeriodCombo(*m_periods);

    m_results->setObjectName("results");
    m_results->setRootIsDecorated(false);
    m_results->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_results->setAllColumnsShowFocus(true);
    m_results->header()->setSectionsClickable(true);
    m_results->header()->setStretchLastSection(false);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_results->installEventFilter(this);
    new RowDragger(m_results);

    FillFormulas();
    if (m_kind == FORMULA_SYSTEM) {
        for (const char* name : kSystemTargetNames)
            m_targets->addItem(name);
        m_targets->setCurrentIndex(0);
    } else {
        for (const char* name : kSelectionTargetNames)
            m_targets->addItem(name);
        m_targets->setCurrentIndex(1);
    }
    m_targets->setEnabled(false);
    m_start->setDate(m_end->date().addDays(-365));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(m_kind == FORMULA_SYSTEM ? "交易系统" : "条件选股"));
    top->addWidget(m_formulas, 1);
    top->addWidget(m_usageNote);
    top->addWidget(m_editFormula);
    top->addWidget(m_moreStats);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(m_results, 1);
    left->addWidget(m_status);
    auto* detail = new QHBoxLayout;
    detail->addStretch();
    detail->addWidget(m_chart);
    detail->addWidget(m_stockDetail);
    left->addLayout(detail);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(MakeSettings());

    connect(m_formulas, &QComboBox::currentIndexChanged, this, &CParamTestDlg::OnFormulaChanged);
    connect(m_usageNote, &QPushButton::clicked, this, &CParamTestDlg::OnUsageNote);
    connect(m_editFormula, &QPushButton::clicked, this, &CParamTestDlg::OnEditFormula);
    connect(m_moreStats, &QPushButton::clicked, this, &CParamTestDlg::OnMoreStats);
    connect(m_addStocks, &QPushButton::clicked, this, &CParamTestDlg::OnAddStocks);
    connect(m_deleteStocks, &QPushButton::clicked, this, &CParamTestDlg::DeleteSelectedStocks);
    connect(m_deleteAll, &QPushButton::clicked, this, &CParamTestDlg::DeleteAllStocks);
    connect(m_stockDetail, &QPushButton::clicked, this, &CParamTestDlg::OnStockDetail);
    connect(m_chart, &QPushButton::clicked, this, &CParamTestDlg::OnPerformanceChart);
    connect(m_ok, &QPushButton::clicked, this, &CParamTestDlg::OnOK);
    connect(m_close, &QPushButton::clicked, this, &CParamTestDlg::reject);
    connect(m_bestParams, &QRadioButton::toggled, this, [this](bool on) { SetPurpose(on ? BestParams : ParamReturn); });
    connect(m_results, &QTreeWidget::itemDoubleClicked, this, &CParamTestDlg::OnStockDetail);
    connect(m_results, &QTreeWidget::itemSelectionChanged, this, &CParamTestDlg::ShowButtons);
    connect(m_results->header(), &QHeaderView::sectionClicked, this, &CParamTestDlg::SortByColumn);

    BuildResultColumns();
    OnFormulaChanged();
    m_results->setMinimumWidth(240);
    const QRect room = screen()->availableGeometry();
    resize(std::min(900, room.width()), std::min(480, room.height() - 40));
}

QLayout* CParamTestDlg::MakeSettings()
{
    auto* settings = new QGridLayout;
    int row = 0;
    settings->addWidget(new QLabel("周期:"), row, 0);
    settings->addWidget(m_periods, row++, 1);
    settings->addWidget(new QLabel("股票总数:"), row, 0);
    settings->addWidget(m_stockCount, row++, 1);

    auto* purpose = new QGroupBox("测试目的");
    auto* purposes = new QHBoxLayout(purpose);
    purposes->addWidget(m_bestParams);
    purposes->addWidget(m_paramReturn);
    settings->addWidget(purpose, row++, 0, 1, 2);
    settings->addWidget(new QLabel("测试目标:"), row, 0);
    settings->addWidget(m_targets, row++, 1);

    auto* params = new QHBoxLayout;
    params->addWidget(new QLabel("参数"));
    for (int i = 0; i < kMaxFormulaParams; ++i) {
        m_params[i] = new QLineEdit;
        m_params[i]->setObjectName(Format("param%d", i + 1));
        m_params[i]->setMaximumWidth(52);
        params->addWidget(m_params[i]);
    }
    params->addStretch();
    settings->addLayout(params, row++, 0, 1, 2);

    auto* fees = new QHBoxLayout;
    fees->addWidget(m_withFees);
    fees->addWidget(m_withoutFees);
    settings->addLayout(fees, row++, 0, 1, 2);
    settings->addWidget(new QLabel("测试时段:"), row, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_start);
    dates->addWidget(new QLabel("-"));
    dates->addWidget(m_end);
    settings->addLayout(dates, row++, 1);
    if (m_kind == FORMULA_CONDITION) {
        settings->addWidget(new QLabel("统计周期:"), row, 0);
        settings->addWidget(m_statPeriod, row++, 1);
    } else {
        m_statPeriod->hide();
    }

    auto* stocks = new QHBoxLayout;
    stocks->addWidget(m_addStocks);
    stocks->addWidget(m_deleteStocks);
    stocks->addWidget(m_deleteAll);
    settings->addLayout(stocks, row++, 0, 1, 2);
    settings->addWidget(m_progress, row++, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    settings->addLayout(buttons, row++, 0, 1, 2);
    settings->setRowStretch(row, 1);
    return settings;
}

void CParamTestDlg::FillFormulas()
{
    for (int i = 0; const tag_INDEXINFO* formula = g_calculator.GetIndexInfo(m_kind, i); ++i)
        m_formulas->addItem(Format("%s  - %s", formula->name, formula->description));
    m_formulas->setCurrentIndex(0);
}

tag_INDEXINFO* CParamTestDlg::Formula() const
{
    return g_calculator.GetIndexInfo(m_kind, m_formulas->currentIndex());
}

void CParamTestDlg::OnFormulaChanged()
{
    ShowParamEdits();
    const tag_INDEXINFO* formula = Formula();
    m_usageNote->setEnabled(formula && !formula->note.isEmpty());
}

void CParamTestDlg::ShowParamEdits()
{
    const tag_INDEXINFO* formula = Formula();
    for (int i = 0; i < kMaxFormulaParams; ++i) {
        const bool used = formula && i < int(formula->params.size());
        m_params[i]->setVisible(used);
        if (used)
            m_params[i]->setText(Format("%.2f", double(formula->params[i].values[m_slot])));
    }
}

void CParamTestDlg::OnUsageNote()
{
    if (const tag_INDEXINFO* formula = Formula()) {
        CIndexNoteDlg note(this);
        note.SetIndex(m_kind, formula->name);
        note.exec();
    }
}

void CParamTestDlg::OnEditFormula()
{
    m_slot = m_periods->currentIndex();
    if (PopupDlg(this, m_kind, m_formulas->currentIndex(), m_slot))
        ShowParamEdits();
}

void CParamTestDlg::OnAddStocks()
{
    CSelectStockDlg choose(StockChoice{.offerDsMarkets = false}, this);
    if (choose.exec() == QDialog::Accepted)
        AddStocks(choose.Stocks());
}

void CParamTestDlg::AddStocks(const StockList& stocks)
{
    for (const StockIndex stock : stocks) {
        if (m_stocks.size() >= kMaxRunStocks)
            break;
        if (std::ranges::find(m_stocks, stock) == m_stocks.end())
            m_stocks.push_back(stock);
    }
    FillStockList();
}

void CParamTestDlg::DeleteSelectedStocks()
{
    const QList<QTreeWidgetItem*> selected = m_results->selectedItems();
    if (selected.isEmpty())
        return;
    m_rememberedRow = m_results->indexOfTopLevelItem(selected.front());
    for (const QTreeWidgetItem* row : selected)
        std::erase(m_stocks, StockOfRow(row));
    FillStockList();
}

void CParamTestDlg::DeleteAllStocks()
{
    m_stocks.clear();
    FillStockList();
}

void CParamTestDlg::FillStockList()
{
    m_results->clear();
    for (const StockIndex stock : m_stocks)
        m_results->addTopLevelItem(MakeStockRow(stock));
    for (int i = 0; i < m_results->topLevelItemCount(); ++i) {
        for (int c = 0; c < m_results->columnCount(); ++c)
            m_results->topLevelItem(i)->setTextAlignment(c, Qt::AlignCenter);
    }
    m_results->setFocus();
    if (const int rows = m_results->topLevelItemCount(); rows > 0) {
        QTreeWidgetItem* row = m_results->topLevelItem(std::clamp(m_rememberedRow, 0, rows - 1));
        m_results->setCurrentItem(row);
        row->setSelected(true);
    }
    m_stockCount->setText(QString::number(m_stocks.size()));
    ShowButtons();
}

bool CParamTestDlg::HasSelectedStockRow() const
{
    return std::ranges::any_of(m_results->selectedItems(),
                               [](const QTreeWidgetItem* row) { return StockOfRow(row) >= 0; });
}

void CParamTestDlg::ShowButtons()
{
    if (!m_idle)
        return;
    m_stockDetail->setEnabled(HasSelectedStockRow());
    m_chart->setEnabled(m_kind == FORMULA_SYSTEM && m_purpose == ParamReturn && !m_stocks.empty());
}

void CParamTestDlg::SetPurpose(Purpose purpose)
{
    if (purpose == m_purpose)
        return;
    m_purpose = purpose;
    (purpose == BestParams ? m_bestParams : m_paramReturn)->setChecked(true);
    m_targets->setEnabled(purpose == BestParams);
    m_moreStats->setEnabled(purpose == ParamReturn);
    for (QLineEdit* edit : m_params)
        edit->setEnabled(purpose == ParamReturn);
    BuildResultColumns();
    ShowButtons();
}

void CParamTestDlg::BuildResultColumns()
{
    std::vector<ResultColumn> columns;
    if (m_purpose == BestParams) {
        if (m_kind == FORMULA_SYSTEM)
            columns.assign(std::begin(kSystemBestColumns), std::end(kSystemBestColumns));
        else
            columns.assign(std::begin(kSelectionBestColumns), std::end(kSelectionBestColumns));
    } else {
        const std::span<const ResultColumn> all = ReturnColumns(m_kind);
        for (size_t k = 0; k < all.size(); ++k) {
            if (m_columns[k])
                columns.push_back(all[k]);
        }
    }
    m_results->clear();
    m_results->setColumnCount(int(columns.size()));
    QStringList headers;
    for (const ResultColumn& column : columns)
        headers << column.header;
    m_results->setHeaderLabels(headers);
    for (int i = 0; i < int(columns.size()); ++i) {
        m_results->setColumnWidth(i, columns[i].width);
        m_results->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    }
    // The count stays empty until stocks are added.
    if (!m_stocks.empty())
        FillStockList();
}

void CParamTestDlg::OnMoreStats()
{
    QMenu menu(this);
    const int from = m_kind == FORMULA_SYSTEM ? kSystemOptionalFrom : kSelectionOptionalFrom;
    const std::span<const ResultColumn> all = ReturnColumns(m_kind);
    for (int k = from; k < from + kOptionalCount && k < int(all.size()); ++k) {
        QAction* item = menu.addAction(all[k].header, this, [this, k] { ToggleColumn(k); });
        item->setCheckable(true);
        item->setChecked(m_columns[k]);
    }
    menu.exec(m_moreStats->mapToGlobal(m_moreStats->rect().bottomLeft()));
}

void CParamTestDlg::ToggleColumn(int flag)
{
    if (flag <= kNameColumn || flag >= kColumnCount)
        return;
    m_columns[flag] = !m_columns[flag];
    BuildResultColumns();
}

ParamTestSetup CParamTestDlg::Setup() const
{
    return {.kind = m_kind,
            .formula = m_formulas->currentIndex(),
            .slot = m_periods->currentIndex(),
            .start = tag_NTime::FromDate(DateNumber(m_start->date())),
            .end = tag_NTime::FromDate(DateNumber(m_end->date())),
            .fees = m_withFees->isChecked(),
            .target = m_targets->currentIndex(),
            .statPeriod = m_statPeriod->text().toInt()};
}

ParamValues CParamTestDlg::TypedValues() const
{
    ParamValues values = {};
    for (int i = 0; i < kMaxFormulaParams; ++i)
        values[i] = float(std::atof(m_params[i]->text().toLatin1().constData()));
    return values;
}

void CParamTestDlg::DisableControls()
{
    for (QWidget* input : std::initializer_list<QWidget*>{
             m_formulas, m_periods, m_targets, m_purpose == BestParams ? m_paramReturn : m_bestParams, m_addStocks,
             m_deleteStocks, m_deleteAll, m_moreStats, m_stockDetail, m_chart, m_ok, m_editFormula})
        input->setEnabled(false);
    m_close->setText("中止测试");
    m_close->setFocus();
}

void CParamTestDlg::EnableControls()
{
    for (QWidget* input :
         std::initializer_list<QWidget*>{m_formulas, m_periods, m_bestParams, m_paramReturn, m_addStocks,
                                         m_deleteStocks, m_deleteAll, m_ok, m_editFormula})
        input->setEnabled(true);
    m_targets->setEnabled(m_purpose == BestParams);
    m_moreStats->setEnabled(m_purpose == ParamReturn);
    ShowButtons();
    m_close->setText("关闭");
}

bool CParamTestDlg::Poll()
{
    if (DispatchPendingMessages() && m_running)
        return true;
    m_running = false;
    m_progress->SetPos(0);
    m_status->SetTextColor(kStoppedColor).SetText("测试中断!");
    return false;
}

void CParamTestDlg::OnOK()
{
    if (!m_idle)
        return;
    const ParamTestSetup setup = Setup();
    if (m_kind == FORMULA_CONDITION && (setup.statPeriod < kMinStatPeriod || setup.statPeriod > kMaxStatPeriod)) {
        ShowMessageBox(CaptionedRefusal(*m_statPeriod, WholeNumberRangeText(kMinStatPeriod, kMaxStatPeriod)),
                       PromptIcon::Information);
        return m_statPeriod->setFocus();
    }
    if (setup.start.Date() > setup.end.Date())
        return void(ShowMessageBox("起始日期应在终至日期之前!", PromptIcon::Information));
    const tag_INDEXINFO* formula = Formula();
    if (!formula)
        return;
    if (m_purpose == BestParams && formula->params.empty())
        return void(ShowMessageBox("该专家系统没有参数，不能探索最佳参数!", PromptIcon::Warning));
    if (m_stocks.empty())
        return void(ShowMessageBox("请加入测试股票！", PromptIcon::Information));
    if (!IsRunnableSlot(setup.slot))
        return void(ShowMessageBox(kUnsupportedPeriodText, PromptIcon::Information));
    if (!ConfirmLocalDataComplete(DataOfSlot(setup.slot)))
        return;
    m_slot = setup.slot;
    FillStockList();

    m_status->SetTextColor(kRunningColor).SetText("正在进行测试...");
    m_idle = false;
    m_running = true;
    DisableControls();
    const CalcBusyScope busy;
    StartQuoteRefreshIfDue(kQuoteRefreshSeconds);
    // The window shows the run at once: its disabled inputs and the button that stops it.
    PumpEventsNow();
    if (m_purpose == BestParams)
        RunSearch(setup);
    else
        RunReturns(setup);
    m_running = false;
    m_idle = true;
    EnableControls();
}

QTreeWidgetItem* CParamTestDlg::RowOf(StockIndex stock) const
{
    for (int i = 0; i < m_results->topLevelItemCount(); ++i) {
        if (StockOfRow(m_results->topLevelItem(i)) == stock)
            return m_results->topLevelItem(i);
    }
    return nullptr;
}

void CParamTestDlg::ShowBestRow(QTreeWidgetItem& row, const StockTestResult& result) const
{
    const int count = result.Count(m_kind);
    if (!result.loaded || count <= 0)
        return row.setText(1, "----");
    const tag_INDEXINFO* formula = Formula();
    const QString params = ParamValuesText(result.best, formula ? int(formula->params.size()) : 0);
    if (m_kind == FORMULA_SYSTEM) {
        row.setText(1, Format("%3.1f", result.trades.total * 100));
        row.setText(2, Format("%d", result.trades.wins));
        row.setText(3, Format("%d", result.trades.losses));
        row.setText(4, params);
    } else {
        row.setText(1, Format("%3.1f", result.bestValue * 100));
        row.setText(2, Format("%d", count));
        row.setText(3, params);
    }
}

void CParamTestDlg::RunSearch(const ParamTestSetup& setup)
{
    const tag_INDEXINFO* formula = Formula();
    const size_t combinations = ParamGrid(formula->params).Count();
    const int total = int(std::min<size_t>(m_stocks.size() * combinations, std::numeric_limits<int>::max()));
    m_progress->SetRange(0, total);
    m_progress->SetPos(0);
    ParamTestEngine engine(g_calculator, [&] {
        if (engine.RunCount() % kSearchProgressStep == 0)
            m_progress->SetPos(int(std::min<size_t>(engine.RunCount(), size_t(total))));
        return Poll();
    });
    const auto search = engine.RunSearch(setup, m_stocks, [&](const StockTestResult& result) {
        if (QTreeWidgetItem* row = RowOf(result.stock))
            ShowBestRow(*row, result);
    });
    if (!search || !search->finished)
        return;
    m_progress->SetPos(total);
    if (!search->best)
        return void(m_status->SetTextColor(kDoneColor).SetText(kNoTradingParamsText));
    QStringList values;
    for (int i = 0; i < int(formula->params.size()); ++i)
        values << QString::number(int((*search->best)[i]));
    m_status->SetTextColor(kDoneColor).SetText(Format("测试完毕:最优参数为 %s", values.join(" ,")));
}

void CParamTestDlg::ShowReturnRow(QTreeWidgetItem& row, const StockTestResult& result, std::vector<double>& sums) const
{
    if (!result.loaded || result.Count(m_kind) < 1)
        return row.setText(1, "----");
    const std::span<const ResultColumn> all = ReturnColumns(m_kind);
    int shown = 0;
    for (int k = 0; k < int(all.size()); ++k) {
        if (!m_columns[k])
            continue;
        if (k != kNameColumn) {
            const Cell cell = ReturnCell(m_kind, k, result);
            row.setText(shown, CellText(cell));
            sums[shown] += cell.count ? cell.value : cell.value * 100;
        }
        ++shown;
    }
}

void CParamTestDlg::RunReturns(const ParamTestSetup& setup)
{
    m_progress->SetRange(0, int(m_stocks.size()));
    m_progress->SetStep(1);
    m_progress->SetPos(0);
    std::vector<double> sums(m_results->columnCount(), 0.0);
    ParamTestEngine engine(g_calculator, [this] { return Poll(); });
    const bool finished = engine.RunValues(setup, TypedValues(), m_stocks, [&](const StockTestResult& result) {
        m_progress->StepIt();
        if (QTreeWidgetItem* row = RowOf(result.stock))
            ShowReturnRow(*row, result, sums);
    });
    if (finished && m_stocks.size() > 1) { // the average of a stopped test would count rows never computed
        auto* average = new QTreeWidgetItem({kAverageRowText});
        average->setData(kNameColumn, kRowDataRole, -1);
        for (int c = 1; c < int(sums.size()); ++c)
            average->setText(c, Format("%.2f", sums[c] / double(m_stocks.size())));
        for (int c = 0; c < m_results->columnCount(); ++c)
            average->setTextAlignment(c, Qt::AlignCenter);
        m_results->addTopLevelItem(average);
    }
    if (finished)
        m_status->SetTextColor(kDoneColor).SetText("测试完毕");
}

void CParamTestDlg::OnStockDetail()
{
    if (!m_idle)
        return;
    const QTreeWidgetItem* row = m_results->currentItem();
    if (!row || !row->isSelected()) {
        const QList<QTreeWidgetItem*> selected = m_results->selectedItems();
        row = selected.isEmpty() ? nullptr : selected.front();
    }
    const StockIndex stock = StockOfRow(row);
    const tag_INDEXINFO* formula = Formula();
    if (stock < 0 || !formula)
        return;
    ParamTestSetup setup = Setup();
    m_slot = setup.slot;
    if (!IsRunnableSlot(setup.slot))
        return void(ShowMessageBox(kUnsupportedPeriodText, PromptIcon::Information));
    ParamValues values = TypedValues();
    if (m_purpose == BestParams) {
        const QString text = row->text(m_kind == FORMULA_SYSTEM ? 4 : 3);
        if (text.isEmpty())
            return;
        values = {};
        const QStringList parts = text.split(',');
        for (int i = 0; i < parts.size() && i < kMaxFormulaParams; ++i)
            values[i] = float(std::atof(parts[i].toLatin1().constData()));
    }
    ParamTestEngine engine(g_calculator, [] { return true; });
    std::vector<test_trade_record> trades = engine.Trades(setup, values, stock);
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    m_detail =
        new CTradeDetailDlg(std::move(trades), Format("%s: %s", formula->name, record ? record->Name() : ""), this);
    m_detail->show();
}

void CParamTestDlg::OnPerformanceChart()
{
    if (!m_idle || m_kind != FORMULA_SYSTEM || m_purpose != ParamReturn || m_results->selectedItems().isEmpty())
        return;
    const ParamTestSetup setup = Setup();
    if (!IsRunnableSlot(setup.slot))
        return void(ShowMessageBox(kUnsupportedPeriodText, PromptIcon::Information));
    if (!ConfirmLocalDataComplete(LocalData::Day))
        return;
    m_slot = setup.slot;
    StockList stocks;
    for (int i = 0; i < m_results->topLevelItemCount(); ++i) {
        if (const StockIndex stock = StockOfRow(m_results->topLevelItem(i)); stock >= 0)
            stocks.push_back(stock);
    }
    m_status->SetTextColor(kRunningColor).SetText("正在进行测试...");
    m_idle = false;
    m_running = true;
    DisableControls();
    m_progress->SetRange(0, int(stocks.size()));
    m_progress->SetStep(1);
    m_progress->SetPos(0);
    ParamTestEngine engine(g_calculator, [this] {
        m_progress->StepIt();
        return Poll();
    });
    const std::optional<ChartTrades> trades = engine.ChartRun(setup, TypedValues(), stocks);
    m_running = false;
    if (trades) {
        m_progress->SetPos(0);
        m_status->SetText("测试完毕！");
    }
    m_idle = true;
    EnableControls();
    if (trades && trades->HasTrades()) {
        CPerformanceChartDlg chart(*trades, this);
        chart.exec();
    }
}

void CParamTestDlg::SortByColumn(int column)
{
    if (!m_idle || column == kNameColumn)
        return;
    QList<QTreeWidgetItem*> rows, averages;
    while (m_results->topLevelItemCount() > 0) {
        QTreeWidgetItem* row = m_results->takeTopLevelItem(0);
        (StockOfRow(row) < 0 ? averages : rows).push_back(row);
    }
    std::ranges::stable_sort(rows, std::greater<>{},
                             [column](const QTreeWidgetItem* row) { return std::atof(row->text(column).toLatin1()); });
    m_results->addTopLevelItems(rows);
    m_results->addTopLevelItems(averages);
}

void CParamTestDlg::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_idle)
        return;
    QDialog::keyPressEvent(event);
}

bool CParamTestDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_results && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && m_idle) {
        DeleteSelectedStocks();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
