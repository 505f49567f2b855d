#include "terminal/tools/plugin_select.h"

#include "libs/skin/color_label.h"
#include "terminal/controls/pickers/note_dialogs.h"
#include "terminal/controls/widgets/date_picker.h"
#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/formula/calc_bridge.h"
#include "terminal/tools/tool_periods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

constexpr int kDaysOfAYear = 365;
constexpr int kColumnWidths[] = {95, 130, 60, 190};

} // namespace

CPluginSelectDlg::CPluginSelectDlg(QWidget* parent)
    : CSelectionDlg("插件选股", parent), m_list(new QTreeWidget), m_range(new CRangeBox),
      m_allData(new QRadioButton("全部本地数据")), m_dateRange(new QRadioButton("时间段")),
      m_start(MakeDatePicker("startDate", DateNumber(Clock::Now().date().addDays(-kDaysOfAYear)))),
      m_end(MakeDatePicker("endDate", Clock::Today())), m_adjust(new QCheckBox("精确复权")), m_period(new QComboBox)
{
    m_status->SetText("选股在下载的日线数据中进行,请确保数据完整.");
    m_list->setObjectName("plugins");
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({"DLL名", "名称", "设计人", "选股对象"});
    for (int column = 0; column < int(std::size(kColumnWidths)); ++column)
        m_list->setColumnWidth(column, kColumnWidths[column]);
    m_allData->setObjectName("allData");
    m_dateRange->setObjectName("dateRange");
    m_adjust->setObjectName("adjust");
    m_period->setObjectName("period");
    m_allData->setChecked(true);
    m_adjust->setChecked(true);
    for (int i = 0; i < kPluginMaxParams; ++i) {
        m_paramLabels[i] = new QLabel;
        m_paramSpins[i] = new KeepingSpinBox;
        m_paramSpins[i]->ClampWholeNumbers();
        m_paramSpins[i]->setObjectName(QString("param%1").arg(i + 1));
    }
    FillPeriodCombo(*m_period);
    BuildLayout();
    OnRefreshList();
    OnDataMode();
    connect(m_list, &QTreeWidget::currentItemChanged, this, &CPluginSelectDlg::ShowParams);
    connect(m_period, &QComboBox::activated, this, &CPluginSelectDlg::OnPeriodChanged);
    connect(m_allData, &QRadioButton::clicked, this, &CPluginSelectDlg::OnDataMode);
    connect(m_dateRange, &QRadioButton::clicked, this, &CPluginSelectDlg::OnDataMode);
}

void CPluginSelectDlg::BuildLayout()
{
    auto* refresh = MakeToolButton("刷新列表", "refreshList");
    auto* note = MakeToolButton("插件注释", "pluginNote");
    auto* intoBlock = MakeToolButton("选股入板块", "selectIntoBlock");
    auto* start = MakeToolButton("执行选股", "startSelection");
    connect(refresh, &QPushButton::clicked, this, &CPluginSelectDlg::OnRefreshList);
    connect(note, &QPushButton::clicked, this, &CPluginSelectDlg::OnPluginNote);
    connect(intoBlock, &QPushButton::clicked, this, &CSelectionDlg::OnSelectIntoBlock);
    connect(start, &QPushButton::clicked, this, &CSelectionDlg::OnStartSelection);
    SetRunLocked({m_list, refresh, &m_range->ChangeButton(), m_period, start, intoBlock, m_adjust});

    auto* params = new QGroupBox("插件参数");
    auto* paramGrid = new QGridLayout(params);
    for (int i = 0; i < kPluginMaxParams; ++i) {
        paramGrid->addWidget(m_paramLabels[i], i / 2, i % 2 * 2);
        paramGrid->addWidget(m_paramSpins[i], i / 2, i % 2 * 2 + 1);
    }
    paramGrid->setColumnStretch(1, 1);
    paramGrid->setColumnStretch(3, 1);
    auto* pluginButtons = new QVBoxLayout;
    pluginButtons->addWidget(refresh);
    pluginButtons->addWidget(note);
    pluginButtons->addStretch();
    auto* paramRow = new QHBoxLayout;
    paramRow->addWidget(params, 1);
    paramRow->addLayout(pluginButtons);

    auto* data = new QGridLayout;
    data->addWidget(new QLabel("选股周期:"), 0, 0);
    data->addWidget(m_period, 0, 1);
    data->addWidget(m_adjust, 0, 2);
    data->addWidget(m_allData, 1, 0);
    data->addWidget(m_dateRange, 1, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_start);
    dates->addWidget(new QLabel("－"));
    dates->addWidget(m_end);
    dates->addStretch();
    data->addLayout(dates, 2, 0, 1, 3);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_range, 1);
    middle->addLayout(data);

    auto* buttons = new QHBoxLayout;
    buttons->addLayout(MakeCountsLayout(), 1);
    buttons->addWidget(intoBlock);
    buttons->addWidget(start);
    buttons->addWidget(m_close);

    auto* column = new QVBoxLayout(this);
    m_list->setMinimumHeight(80);
    column->addWidget(m_list, 1);
    column->addLayout(paramRow);
    column->addLayout(middle);
    column->addWidget(m_status);
    column->addLayout(buttons);
    resize(640, 420);
}

void CPluginSelectDlg::OnRefreshList()
{
    PluginListing listing = ListPlugins(PluginFolder());
    m_plugins = std::move(listing.plugins);
    m_list->clear();
    for (const PluginDescription& plugin : m_plugins) {
        auto* row = new QTreeWidgetItem(m_list, {plugin.fileName, plugin.name, plugin.designer, plugin.object});
        row->setIcon(0, QIcon(":/terminal/controls/folder.svg"));
    }
    // Below the plug-ins, greyed and out of reach of the selection: a file that the user put there and finds nowhere
    // else would leave him guessing.
    for (const auto& [fileName, problem] : listing.unusable) {
        auto* row = new QTreeWidgetItem(m_list, {fileName + "  " + problem});
        row->setFlags(Qt::NoItemFlags);
        row->setFirstColumnSpanned(true);
    }
    m_list->resizeColumnToContents(0);
    m_list->setColumnWidth(0, std::max(m_list->columnWidth(0), kColumnWidths[0]));
    if (!m_plugins.empty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    ShowParams();
}

const PluginDescription* CPluginSelectDlg::Selected() const
{
    const int row = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    return row >= 0 && row < int(m_plugins.size()) ? &m_plugins[row] : nullptr;
}

void CPluginSelectDlg::ShowParams()
{
    const PluginDescription* plugin = Selected();
    for (int i = 0; i < kPluginMaxParams; ++i) {
        const bool shown = plugin && i < int(plugin->params.size());
        m_paramLabels[i]->setVisible(shown);
        m_paramSpins[i]->setVisible(shown);
        if (!shown)
            continue;
        const PluginParam& param = plugin->params[i];
        m_paramLabels[i]->setText(param.name);
        m_paramSpins[i]->setRange(param.minimum, std::max(param.minimum, param.maximum));
        m_paramSpins[i]->setValue(param.defaultValue);
    }
}

int CPluginSelectDlg::PeriodSlot() const
{
    return std::max(m_period->currentIndex(), 0);
}

void CPluginSelectDlg::OnPeriodChanged()
{
    const int slot = PeriodSlot();
    m_dateRange->setEnabled(IsDayBasedSlot(slot));
    if (!IsDayBasedSlot(slot))
        m_allData->setChecked(true);
    m_adjust->setVisible(slot == kDaySlot || slot == 7);
    OnDataMode();
}

void CPluginSelectDlg::OnDataMode()
{
    m_start->setEnabled(m_dateRange->isChecked());
    m_end->setEnabled(m_dateRange->isChecked());
}

void CPluginSelectDlg::OnPluginNote()
{
    if (const PluginDescription* plugin = Selected()) {
        CHelpNoteDlg note(this);
        note.SetNote(plugin->name + " 插件注释", plugin->note);
        note.exec();
    }
}

void CPluginSelectDlg::RunSelection(BlockId block)
{
    const PluginDescription* plugin = Selected();
    if (!plugin)
        return;
    for (size_t i = 0; i < plugin->params.size(); ++i)
        if (m_paramSpins[i]->RefuseMisfit())
            return;
    const int startDate = DateNumber(m_start->date()), endDate = DateNumber(m_end->date());
    const bool byDates = m_dateRange->isChecked();
    if (byDates && startDate > endDate)
        return void(ShowMessageBox("起始日期应在终至日期之前!", PromptIcon::Information));
    if (!IsRunnableSlot(PeriodSlot()))
        return void(ShowMessageBox(kUnsupportedPeriodText, PromptIcon::Information));
    if (!ConfirmLocalDataComplete(DataOfSlot(PeriodSlot())))
        return;
    const StockList stocks = ExpandSelectionRange(m_range->Range());
    const std::unique_ptr<LoadedPlugin> loaded = LoadedPlugin::Open(plugin->path, &ServeCalcDataRequest);
    if (!loaded)
        return void(ShowMessageBox("不合法的插件，不能使用!", PromptIcon::Warning));

    PluginRequest request{.period = PeriodCodeOfSlot(PeriodSlot()), .adjust = m_adjust->isChecked()};
    for (size_t i = 0; i < plugin->params.size(); ++i)
        request.params[i] = plugin->params[i].Clamp(m_paramSpins[i]->value());
    if (byDates)
        request.dates = {startDate, endDate};
    DisableForRun();
    const std::optional<StockList> selected =
        m_run.Run(stocks, "正在进行选股...",
                  [&](StockIndex, const stock_code_record& record) { return loaded->Selects(record, request); });
    if (selected) {
        m_status->SetText("选股完毕.");
        SaveSelection(*selected, block);
    }
    EnableAfterRun();
}
