#include "terminal/transfer/download_dialog.h"

#include "libs/skin/color_label.h"
#include "platform/desktop.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/pickers/text_dialogs.h"
#include "terminal/controls/widgets/date_picker.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/transfer/stock_chooser.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTimer>

#include <numeric>

namespace {

StockList AllStocks()
{
    StockList stocks(g_stockTable->GetStockCount());
    std::iota(stocks.begin(), stocks.end(), 0);
    return stocks;
}

std::optional<int> AskTextSource(QWidget* parent)
{
    if (g_companyInfoSourceCount <= 1)
        return 0;
    QStringList names;
    for (int source = 0; source < g_companyInfoSourceCount; ++source)
        names << g_companyInfoSources[source].name;
    CPickStringDlg dialog("下载主站中有多种个股资料,请选择一种:", names, 0, parent);
    return dialog.exec() == QDialog::Accepted ? std::optional(std::max(0, dialog.SelectedIndex())) : std::nullopt;
}

} // namespace

CDataDownloadDlg::CDataDownloadDlg(Mode mode, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_tabs(new QTabWidget), m_exday(new QCheckBox("日线扩展数据")),
      m_status(&(new CColorLabel)->SetTextColor(Qt::blue)), m_progress(new CColorProgressCtrl),
      m_start(MakeButton("开始下载", this, &CDataDownloadDlg::OnStartButton)),
      m_close(MakeButton("关闭", this, &QDialog::reject))
{
    setWindowTitle("盘后数据下载");
    m_tabs->setObjectName("tabs");
    m_status->setObjectName("status");
    m_day = AddTab("日线数据", "day", "日线和行情数据", GetNextWeekday(GetLastLocalDayDate()));
    m_min5 = AddTab("5分钟数据", "min5", "5分钟分析数据", GetLastLocalMin5Date().date);
    m_intraday = AddTab("分时图数据", "intraday", "当日分时图数据(仅供当天脱机分析使用)");
    m_texts = AddTab("个股资料", "texts", "个股资料");
    static_cast<QBoxLayout*>(m_day.item->parentWidget()->layout())->insertWidget(1, m_exday);
    m_exday->setHidden(!g_connectConfig.hasExDay);
    connect(m_exday, &QCheckBox::toggled, this, &CDataDownloadDlg::OnItemsChanged);

    auto* note = new CColorLabel("脱机分析、选股和报表使用下载到本地的数据。建议每天收市半小时后下载。");
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_tabs, 0, 0, 1, 3);
    grid->addWidget(&note->SetTextColor(QColor(0, 64, 64)), 1, 0, 1, 3);
    grid->addWidget(m_status, 2, 0, 1, 3);
    grid->addWidget(m_progress, 3, 0);
    grid->addWidget(m_start, 3, 1);
    grid->addWidget(m_close, 3, 2);
    grid->setColumnStretch(0, 1);
    m_start->setDefault(true);
    resize(600, 440);

    m_day.item->setChecked(mode == Mode::Closing);
    OnItemsChanged();
    if (mode == Mode::Closing)
        QTimer::singleShot(0, this, &CDataDownloadDlg::OnStartButton);
}

CDataDownloadDlg::Tab CDataDownloadDlg::AddTab(const QString& title, const QString& name, const QString& caption,
                                               std::optional<int> firstDate)
{
    Tab tab{new QCheckBox(caption), new StockChooser};
    tab.item->setObjectName(name);
    tab.stocks->setObjectName(name + "Stocks");
    connect(tab.item, &QCheckBox::toggled, this, &CDataDownloadDlg::OnItemsChanged);
    auto* choices = new QWidget;
    auto* column = new QVBoxLayout(choices);
    column->addWidget(tab.item);

    if (firstDate) {
        tab.first = MakeDatePicker(name + "First", std::min(*firstDate, g_localDataDate));
        tab.last = MakeDatePicker(name + "Last", g_localDataDate);
        tab.allStocks = new QCheckBox("下载所有股票的数据");
        tab.allStocks->setChecked(true);
        tab.stocks->SetStocks(AllStocks());
        connect(tab.allStocks, &QCheckBox::clicked, this, &CDataDownloadDlg::OnAllStocksClicked);
        auto* dates = new QHBoxLayout;
        dates->addWidget(tab.first, 1);
        dates->addWidget(new QLabel("～"));
        dates->addWidget(tab.last, 1);
        column->addLayout(dates);
        column->addWidget(tab.allStocks);
    }
    column->addStretch();

    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->addWidget(choices, 1);
    row->addWidget(tab.stocks);
    m_tabs->addTab(page, title);
    return tab;
}

void CDataDownloadDlg::OnItemsChanged()
{
    if (m_min5.item->isChecked() && !HasServerFeature(ServerFeature::PeriodGrid)) {
        m_min5.item->setChecked(false);
        ShowMessageBox("当前行情主站不允许下载5分钟数据!");
    }
    for (const Tab* tab : {&m_day, &m_min5}) {
        const bool wanted = tab->item->isChecked() || (tab == &m_day && m_exday->isChecked());
        for (QWidget* input : std::initializer_list<QWidget*>{tab->first, tab->last, tab->allStocks})
            input->setEnabled(wanted);
        tab->stocks->SetEditable(!tab->allStocks->isChecked());
    }
}

void CDataDownloadDlg::OnAllStocksClicked(bool ticked)
{
    const bool refused =
        !ticked && ShowMessageBox("下载部分股票的数据,可能会造成全市场选股和排行的片面性,\r\n您确定吗?",
                                  PromptIcon::Question, PromptButtons::OkCancel) != Button::Ok;
    StockList stocks = ticked ? AllStocks() : StockList();
    // Subscription codes, which never trade.
    std::erase_if(stocks, [](StockIndex stock) {
        const stock_code_record* record = g_stockTable->GetRecord(stock);
        return record->Code().startsWith(record->market == MARKET_SZ ? "003" : "609");
    });
    for (const Tab* tab : {&m_day, &m_min5}) {
        tab->allStocks->setChecked(ticked || refused);
        if (!refused)
            tab->stocks->SetStocks(stocks);
    }
    OnItemsChanged();
}

std::optional<DownloadPlan> CDataDownloadDlg::MakePlan()
{
    const auto wanted = [](const QCheckBox* item, const Tab& tab) {
        return item->isChecked() ? tab.stocks->Stocks() : StockList();
    };
    const auto datesOf = [](const Tab& tab) {
        return DateRange{DateNumber(tab.first->date()), DateNumber(tab.last->date())};
    };
    DownloadPlan plan{wanted(m_day.item, m_day),
                      wanted(m_exday, m_day),
                      wanted(m_min5.item, m_min5),
                      wanted(m_intraday.item, m_intraday),
                      wanted(m_texts.item, m_texts),
                      datesOf(m_day),
                      datesOf(m_min5),
                      m_day.allStocks->isChecked()};

    const std::array tabs{m_day, m_min5, m_intraday, m_texts};
    QString problem = CheckDownloadDates(plan);
    if (!m_exday->isChecked() && std::ranges::none_of(tabs, &QCheckBox::isChecked, &Tab::item))
        problem = "请选择下载项!";
    else if (std::ranges::all_of(tabs, [](const Tab& tab) { return tab.stocks->Stocks().empty(); }))
        problem = "请添加下载的股票!";
    else if (plan.day.empty() && plan.exday.empty() && plan.min5.empty() && plan.intraday.empty() &&
             plan.companyTexts.empty())
        problem = "请选择下载项并添加下载股票!";
    m_status->setText(problem);

    const auto source = !problem.isEmpty() ? std::nullopt : plan.companyTexts.empty() ? 0 : AskTextSource(this);
    plan.textSource = source.value_or(0);
    return source ? std::optional(std::move(plan)) : std::nullopt;
}

void CDataDownloadDlg::OnStartButton()
{
    if (m_running) {
        if (ShowMessageBox("您确定取消下载吗？", PromptIcon::Question, PromptButtons::OkCancel) == Button::Ok &&
            m_running)
            m_running->Stop();
    } else if (!g_isOnline) {
        m_status->setText("请先连接到行情主站!");
    } else if (auto plan = MakePlan()) {
        Run(std::move(*plan));
    }
}

void CDataDownloadDlg::Run(DownloadPlan plan)
{
    using enum CDataDownload::Outcome;
    const auto setRunning = [this](CDataDownload* download) {
        m_running = download;
        m_start->setText(download ? "取消下载" : "开始下载");
        m_tabs->setEnabled(!download);
        m_close->setEnabled(!download);
        m_progress->SetPos(0);
    };
    CDataDownload download;
    connect(&download, &CDataDownload::Progressed, this, [this](const QString& status, int done, int total) {
        m_status->setText(status);
        // A new range sends the bar back to its start, which is blank, and it would show so between two steps.
        if (m_progress->maximum() != total)
            m_progress->SetRange(0, total);
        m_progress->SetPos(done);
    });
    setRunning(&download);
    const CDataDownload::Outcome outcome = download.Run(std::move(plan));
    setRunning(nullptr);

    m_status->setText(outcome == Done ? "下载完毕." : outcome == Stopped ? "下载被取消." : "下载失败.");
    if (outcome == Done) {
        Beep();
        Beep();
    }
    if (m_mode == Mode::Closing && outcome != Failed)
        accept();
}

void CDataDownloadDlg::reject()
{
    if (!m_running)
        QDialog::reject();
}
