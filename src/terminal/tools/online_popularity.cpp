#include "terminal/tools/online_popularity.h"

#include "libs/skin/color_label.h"
#include "platform/format.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/number_format.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/tools/selection_run.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/navigation.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTreeWidget>

#include <numeric>

namespace {

constexpr int kPopularityPurpose = 140;
constexpr char kWaitingText[] = "正在请求挖掘数据...";
constexpr char kSaveFailure[] = "存盘错误,不能将结果存盘!可能无写权限或系统资源不足!";
constexpr const char* kTabNames[] = {"当前关注", "持续关注", "当前冷门", "持续冷门", "功能解释"};

struct Column {
    const char* title; // null for the value's, which follows the tab
    int width;
};
constexpr Column kColumns[] = {{"名次", 45}, {"股票代码", 75}, {"股票名称", 80}, {nullptr, 90}, {"关注比重%", 80}};

QString ExplanationText()
{
    return QString("在线人气: \r\n") +
           "行情主站采集客户使用本系统的真实情况,按照一定算法统计出股票的当前关注度和持续关注度.\r\n" +
           "当前关注度表示股票当前被关注的程度;持续关注度表示股票一直以来被关注的程度.当前关注与当前冷门意义相反,"
           "持续关注与持续冷门意义相反.";
}

} // namespace

QString PopularityStatusText(const online_popularity& popularity)
{
    const bool counted = !popularity.watchedNow.empty() || !popularity.watchedLong.empty() ||
                         !popularity.neglectedNow.empty() || !popularity.neglectedLong.empty();
    if (!counted)
        return "数据不够,人气统计失败.";
    const int time = popularity.secondOfDay;
    return Format("就绪.统计时间:%02d:%02d:%02d", time / 3600, time % 3600 / 60, time % 60);
}

QString PopularityInfoText(const online_popularity& popularity)
{
    const QString server = popularity.serverName.isEmpty() ? "无" : popularity.serverName;
    return QString("主站名:%1 当前在线人数:%2 今日总在线数:%3")
        .arg(server, FormatInt(int(popularity.usersNow)), FormatInt(int(popularity.usersToday)));
}

const std::vector<popularity_entry>& PopularityList(const online_popularity& popularity, PopularityTab tab)
{
    static const std::vector<popularity_entry> none;
    switch (tab) {
    case PopularityTab::WatchedNow: return popularity.watchedNow;
    case PopularityTab::WatchedLong: return popularity.watchedLong;
    case PopularityTab::NeglectedNow: return popularity.neglectedNow;
    case PopularityTab::NeglectedLong: return popularity.neglectedLong;
    case PopularityTab::Explanation: break;
    }
    return none;
}

std::vector<double> PopularityShares(const std::vector<popularity_entry>& list)
{
    const double total = std::accumulate(list.begin(), list.end(), 0.0,
                                         [](double sum, const popularity_entry& entry) { return sum + entry.value; });
    const double sum = total < 1 ? 1 : total;
    std::vector<double> shares;
    for (const popularity_entry& entry : list)
        shares.push_back(entry.value * 100.0 / sum);
    return shares;
}

COnlinePopularityDlg::COnlinePopularityDlg(QWidget* parent)
    : QDialog(parent), m_tabs(new QTabBar), m_list(new QTreeWidget(this)), m_explanation(new QPlainTextEdit(this)),
      m_info(new CColorLabel), m_status(new CColorLabel(kWaitingText)), m_analyse(new QPushButton("分析")),
      m_save(new QPushButton("存为板块"))
{
    setWindowTitle("在线人气");
    m_tabs->setObjectName("tabs");
    m_list->setObjectName("ranking");
    m_explanation->setObjectName("explanation");
    m_info->setObjectName("info");
    m_status->setObjectName("status");
    m_analyse->setObjectName("analyse");
    m_save->setObjectName("saveAsBlock");
    m_status->SetTextColor(QColor(0, 0, 255));
    m_info->SetTextColor(QColor(255, 0, 0));
    for (const char* name : kTabNames)
        m_tabs->addTab(name);
    m_tabs->setExpanding(false);

    m_explanation->setReadOnly(true);
    m_explanation->setPlainText(ExplanationText());
    QPalette white = m_explanation->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    m_explanation->setPalette(white);

    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setIconSize(QSize(16, 16));
    m_list->header()->setSectionsMovable(false);
    m_list->header()->setDefaultAlignment(Qt::AlignCenter);

    m_analyse->setDefault(true);
    m_analyse->setEnabled(false);
    m_save->setEnabled(false);
    m_save->setAutoDefault(false);
    auto* close = new QPushButton("关闭");
    close->setObjectName("close");
    close->setAutoDefault(false);

    // Its pages are the dialog's already: a stacked layout shows its first page, which else became a window.
    auto* pages = new QStackedLayout;
    pages->addWidget(m_list);
    pages->addWidget(m_explanation);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    for (QPushButton* button : {m_analyse, m_save, close})
        buttons->addWidget(button);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addLayout(pages, 1);
    column->addWidget(m_info);
    column->addLayout(buttons);

    connect(m_tabs, &QTabBar::currentChanged, this, [this, pages] {
        pages->setCurrentIndex(CurrentTab() == PopularityTab::Explanation ? 1 : 0);
        ShowTab();
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &COnlinePopularityDlg::OnAnalyse);
    connect(m_analyse, &QPushButton::clicked, this, &COnlinePopularityDlg::OnAnalyse);
    connect(m_save, &QPushButton::clicked, this, &COnlinePopularityDlg::OnSaveAsBlock);
    connect(close, &QPushButton::clicked, this, &COnlinePopularityDlg::reject);
    // A lost line has lost the question, so it is asked again once the line is back; a new table makes the lists'
    // stocks meaningless.
    connect(&FrameEvents::Instance(), &FrameEvents::ConnectionChanged, this, [this] {
        if (!g_isOnline)
            m_asking = false;
        else if (!m_answered)
            Request();
    });
    connect(&FrameEvents::Instance(), &FrameEvents::MarketDataReloaded, this, [this] {
        m_popularity = {};
        m_answered = false;
        m_status->SetText(kWaitingText);
        m_info->clear();
        ShowTab();
        Request();
    });

    ShowTab();
    const int width = std::accumulate(std::begin(kColumns), std::end(kColumns), 0,
                                      [](int sum, const Column& column) { return sum + column.width; });
    resize(width + 60, 380);
    Request();
}

PopularityTab COnlinePopularityDlg::CurrentTab() const
{
    return PopularityTab(std::max(m_tabs->currentIndex(), 0));
}

void COnlinePopularityDlg::Request()
{
    if (m_asking || !g_isOnline || !g_quoteProtocol)
        return;
    m_requests.Stamp(kPopularityPurpose);
    m_asking = g_quoteProtocol->RequestOnlinePopularity();
}

MsgResult COnlinePopularityDlg::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message != UM_HQ_ANSWER)
        return 0;
    m_asking = false;
    // What was shown before stays; without it the wait is over.
    if (IsAnswerDamaged(QuoteChannel(wParam))) {
        if (!m_answered)
            m_status->SetText("挖掘数据传输出错,请关闭后再打开.");
        return 1;
    }
    // An answer naming a security that the table lacks is dropped whole.
    if (const std::optional<online_popularity> popularity = g_quoteProtocol->ReadOnlinePopularity();
        popularity && popularity->complete)
        ShowAnswer(*popularity);
    return 1;
}

void COnlinePopularityDlg::ShowAnswer(const online_popularity& popularity)
{
    m_popularity = popularity;
    m_answered = true;
    m_status->SetText(PopularityStatusText(m_popularity));
    m_info->SetText(PopularityInfoText(m_popularity));
    ShowTab();
}

void COnlinePopularityDlg::ShowTab()
{
    const PopularityTab tab = CurrentTab();
    m_list->clear();
    if (tab == PopularityTab::Explanation) {
        m_analyse->setEnabled(false);
        m_save->setEnabled(false);
        return;
    }
    const bool now = tab == PopularityTab::WatchedNow || tab == PopularityTab::NeglectedNow;
    QStringList titles;
    for (const Column& column : kColumns)
        titles << (column.title ? column.title : now ? "当前关注度" : "持续关注度");
    m_list->setHeaderLabels(titles);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        m_list->setColumnWidth(i, kColumns[i].width);

    const std::vector<popularity_entry>& list = PopularityList(m_popularity, tab);
    const std::vector<double> shares = PopularityShares(list);
    const QIcon icon(":/terminal/controls/stock.svg");
    for (size_t k = 0; k < list.size(); ++k) {
        const stock_code_record* record = g_stockTable->GetRecord(list[k].stock);
        auto* row = new QTreeWidgetItem(m_list, {FormatInt(int(k) + 1), record ? record->Code() : QString(),
                                                 record ? record->Name() : QString(), Format("%u", list[k].value),
                                                 Format("%.3f", shares[k])});
        row->setIcon(0, icon);
        row->setData(0, Qt::UserRole, list[k].stock);
        for (int column = 0; column < int(std::size(kColumns)); ++column)
            row->setTextAlignment(column, Qt::AlignCenter);
    }
    m_analyse->setEnabled(!list.empty());
    m_save->setEnabled(!list.empty());
}

void COnlinePopularityDlg::OnAnalyse()
{
    const QTreeWidgetItem* row = m_list->currentItem();
    if (CurrentTab() == PopularityTab::Explanation || !row || !row->isSelected())
        return;
    if (const int stock = row->data(0, Qt::UserRole).toInt(); stock >= 0)
        JumpToStock(StockIndex(stock));
}

void COnlinePopularityDlg::OnSaveAsBlock()
{
    StockList stocks;
    for (const popularity_entry& entry : PopularityList(m_popularity, CurrentTab()))
        stocks.push_back(entry.stock);
    if (stocks.empty())
        return;
    if (const std::optional<BlockId> block = ChooseResultBlock(this))
        SaveListAsBlock(stocks, *block, AfterSaving::Nothing, kSaveFailure);
}
