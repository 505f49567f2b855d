#include "terminal/quote_units/statistics/range_stat_dialog.h"

#include "platform/format.h"
#include "platform/input_method.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/widgets/pie_chart.h"
#include "terminal/core/caches/intraday_cache.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/quote_session/transport/quote_connection.h"
#include "terminal/quote_units/lists/tick_unit.h"
#include "terminal/quote_units/statistics/volume_profile.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr int kPastDayPurpose = 163;
constexpr int kLiveDayPurpose = 164;
constexpr int kLeastThreshold = 10;
// A request names its start in 16 bits.
constexpr size_t kMostTicksPerDay = 0xFFFF;

enum Page { kFiguresPage, kBigOrdersPage, kProfilePage };
int lastPage = kFiguresPage;

constexpr const char* kLeftFields[] = {"分钟数目", "起始价",   "最高价",   "最低价",   "终止价",
                                       "区间均价", "总成交量", "每笔均量", "区间涨幅", "区间振幅",
                                       "区间内盘", "区间外盘", "分笔数目"};
constexpr const char* kRightFields[] = {"大单成交", "主买大单", "主卖大单"};

// In the order of RangeStatistics::PieDegrees.
constexpr struct {
    uint32_t color;
    const char* label;
} kSlices[] = {{0x0000C8, "主买大单:%2.0f%%"},
               {0x000078, "主买小单:%2.0f%%"},
               {0x00BE00, "主卖大单:%2.0f%%"},
               {0x006E00, "主卖小单:%2.0f%%"},
               {0x000000, "不明成交:%2.0f%%"}};

class BigOrderItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override
    {
        constexpr int kPriceColumn = 1, kVolumeColumn = 2;
        const int column = treeWidget()->sortColumn();
        if (column == kPriceColumn || column == kVolumeColumn)
            return ParseDouble(text(column)) < ParseDouble(other.text(column));
        return CompareGbk(text(column), other.text(column)) < 0;
    }
};

QIcon SideIcon(const QColor& color)
{
    QPixmap square(8, 8);
    square.fill(color);
    return square;
}

QString TallyText(const TradeTally& tally)
{
    return FormatVolume(tally.volume).trimmed() + "[" + Format("%d", tally.count) + "个" + "]";
}

} // namespace

CRangeStatDlg::CRangeStatDlg(SecurityId security, TickRange range, QWidget* parent)
    : QDialog(parent), m_security(std::move(security)), m_range(std::move(range)), m_day(m_range.end.daysBack)
{
    setWindowTitle((Record() ? Record()->Name() : QString()) + " 分时区间统计");
    m_bigOrders = new QTreeWidget;
    m_bigOrders->setObjectName("bigOrders");
    m_bigOrders->setHeaderLabels({"方向", "成交价", "成交量", "日期", "时间"});
    m_bigOrders->setRootIsDecorated(false);
    m_bigOrders->setUniformRowHeights(true);
    m_bigOrders->setAlternatingRowColors(true);
    m_bigOrders->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_bigOrders->header()->setSectionsClickable(true);
    connect(m_bigOrders->header(), &QHeaderView::sectionClicked, this, &CRangeStatDlg::SortBigOrders);
    m_profile = new VolumeProfile;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeHeader());
    layout->addWidget(m_tabs = new QTabWidget);
    m_tabs->setObjectName("pages");
    m_tabs->addTab(MakeFiguresPage(), "统计信息");
    m_tabs->addTab(m_bigOrders, "大单成交");
    m_tabs->addTab(m_profile, "价量分布");
    m_tabs->setCurrentIndex(lastPage);
    m_tabs->setFocus();
    connect(m_tabs, &QTabWidget::currentChanged, this, &CRangeStatDlg::ShowStatistics);
    FetchNext();
}

QLineEdit* CRangeStatDlg::MakeField(const char* caption)
{
    QLineEdit* field = m_fields[caption] = new QLineEdit;
    field->setObjectName(caption);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    field->setAlignment(Qt::AlignRight);
    field->setMinimumWidth(fontMetrics().horizontalAdvance("-000.000(-00.00%)"));
    return field;
}

QLayout* CRangeStatDlg::MakeHeader()
{
    m_threshold = new QLineEdit(Format("%d", g_settings.bigVol));
    m_threshold->setObjectName("threshold");
    m_threshold->setMaxLength(9);
    SwitchImeOff(*m_threshold);
    m_threshold->setFixedWidth(fontMetrics().horizontalAdvance("000000000"));
    auto* apply = new QPushButton("修改");
    connect(apply, &QPushButton::clicked, this, &CRangeStatDlg::ApplyThreshold);

    auto* header = new QHBoxLayout;
    for (const char* caption : {"起始时间", "终止时间"}) {
        QLineEdit* field = MakeField(caption);
        field->setFixedWidth(fontMetrics().horizontalAdvance("00/00/00:00") + 16);
        header->addWidget(new QLabel(caption));
        header->addWidget(field);
    }
    header->addStretch();
    header->addWidget(new QLabel("大单门限值:"));
    header->addWidget(m_threshold);
    header->addWidget(apply);
    return header;
}

QWidget* CRangeStatDlg::MakeFiguresPage()
{
    const auto makeColumn = [this](std::span<const char* const> captions) {
        auto* form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignRight);
        form->setVerticalSpacing(3);
        for (const char* caption : captions)
            form->addRow(caption, MakeField(caption));
        return form;
    };
    m_pie = new CPieChartCtrl;
    m_pie->setObjectName("pie");
    m_pie->SetTitle("龙虎统计:");
    m_pie->setMinimumWidth(20 * fontMetrics().height());
    QSizePolicy keepsItsPlace(QSizePolicy::Expanding, QSizePolicy::Expanding);
    keepsItsPlace.setRetainSizeWhenHidden(true);
    m_pie->setSizePolicy(keepsItsPlace);
    auto* separator = new QFrame;
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    auto* right = new QVBoxLayout;
    right->addLayout(makeColumn(kRightFields));
    right->addWidget(separator);
    right->addWidget(m_pie, 1);
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->addLayout(makeColumn(kLeftFields));
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    return page;
}

void CRangeStatDlg::done(int result)
{
    lastPage = m_tabs->currentIndex();
    m_requests.Renew();
    QDialog::done(result);
}

const stock_code_record* CRangeStatDlg::Record() const
{
    return g_stockTable->FindRecord(m_security.code, m_security.market);
}

int CRangeStatDlg::RequestDate() const
{
    return m_range.dates[m_day] == g_today ? 0 : m_range.dates[m_day];
}

void CRangeStatDlg::FetchNext()
{
    for (; Record() && !IsComplete(); ++m_day) {
        auto cached =
            RequestDate() && m_ticks[m_day].empty() ? ReadHistoryTickCache(Record(), RequestDate()) : std::nullopt;
        if (!cached) {
            m_requests.Renew();
            m_requests.Stamp(RequestDate() ? kPastDayPurpose : kLiveDayPurpose);
            RequestTickPage(*Record(), RequestDate(), int(m_ticks[m_day].size()));
            break;
        }
        m_ticks[m_day] = std::move(*cached);
    }
    ShowStatistics();
}

MsgResult CRangeStatDlg::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message != UM_HQ_ANSWER || !Record() || IsComplete())
        return 0;
    // A page that failed on the way would pass for the day's first ticks, and a day cut short would be kept.
    if (IsAnswerDamaged(QuoteChannel(wParam))) {
        m_requests.Renew();
        ShowMessageBox("分笔数据传输出错,统计不完整,请稍后再试.");
        return 1;
    }
    OnPage();
    return 1;
}

void CRangeStatDlg::OnPage()
{
    std::vector<tick_trade> page = ReadTickPage(*Record(), RequestDate());
    if (Record()->category == MarketCategory::Futures)
        for (tick_trade& tick : page)
            tick.kind /= kFuturesSideFactor;
    std::vector<tick_trade>& held = m_ticks[m_day];
    held.insert(held.begin(), page.begin(), page.end());

    if (page.empty() && RequestDate() && !held.empty())
        WriteHistoryTickCache(Record(), RequestDate(), held);
    if (page.empty() || held.size() > kMostTicksPerDay ||
        (m_day == m_range.start.daysBack && held.front().minute < m_range.start.minute))
        ++m_day;
    FetchNext();
}

void CRangeStatDlg::ApplyThreshold()
{
    const int threshold = ParseInt(m_threshold->text());
    if (threshold < kLeastThreshold) {
        m_threshold->setText("10");
        ShowMessageBox("门限值必须大于10!", PromptIcon::Error);
    } else if (std::exchange(g_settings.bigVol, threshold) != threshold) {
        ShowStatistics();
    }
}

void CRangeStatDlg::ShowStatistics()
{
    const stock_code_record* stock = Record();
    if (!stock)
        return;
    const bool isIndex = IsIndexRecord(stock);
    m_statistics = CountTicks(m_range, m_ticks, isIndex ? std::nullopt : std::optional(g_settings.bigVol));
    ShowFigures(*stock);
    ShowPie(isIndex);
    if (m_tabs->currentIndex() == kBigOrdersPage)
        ShowBigOrders(*stock);
    if (m_tabs->currentIndex() == kProfilePage)
        ShowProfile(*stock);
}

void CRangeStatDlg::ShowFigures(const stock_code_record& stock)
{
    const RangeStatistics& sum = m_statistics;
    const SessionTable sessions = GetTradingSessions(&stock);
    const int decimals = std::max(GetPriceDecimals(&stock), 2);
    const auto set = [this](const char* caption, const QString& text) {
        m_fields.at(caption)->setText(text.trimmed());
    };
    const auto price = [&](double value) {
        return FormatNumber(float(value * IntToPrice(&stock, 1, decimals)), decimals);
    };
    const auto time = [&](RangePoint point) {
        const int minute = std::max<int>(std::min<int>(point.minute, sessions.back().close), sessions.front().open);
        return FormatMonthDay(m_range.dates[point.daysBack]) + "/" + FormatMinuteOfDay(minute);
    };
    const TradeTally& all = sum.trades.all;
    const int change = sum.endPrice - sum.startPrice;

    set("起始时间", time(m_range.start));
    set("终止时间", time(m_range.end));
    set("分钟数目", FormatInt(m_range.TradingMinutes(sessions)) + "个");
    set("起始价", price(sum.startPrice));
    set("最高价", price(sum.high));
    set("最低价", price(sum.low));
    set("终止价", price(sum.endPrice));
    set("区间均价",
        sum.priceVolumeSum > 0 && !IsIndexRecord(&stock) ? price(sum.priceVolumeSum / double(all.volume)) : "");
    set("总成交量", FormatVolume(all.volume));
    set("每笔均量", all.count > 0 ? Format("%d", all.volume / all.count) : "");
    set("区间涨幅", sum.startPrice > 1 ? price(change) + Format("(%.2f%%)", change * 100.0 / sum.startPrice) : "");
    set("区间振幅", sum.low > 1 ? Format("%.2f", (sum.high - sum.low) * 100.0 / sum.low) : "");
    set("区间内盘", FormatVolume(sum.trades.sold.volume));
    set("区间外盘", FormatVolume(sum.trades.bought.volume));
    set("分笔数目", Format("%d", all.count) + "个");
    set("大单成交", TallyText(sum.bigTrades.all));
    set("主买大单", TallyText(sum.bigTrades.bought));
    set("主卖大单", TallyText(sum.bigTrades.sold));
}

void CRangeStatDlg::ShowPie(bool isIndex)
{
    const bool shown = !isIndex && m_statistics.trades.all.volume > 0;
    m_pie->setVisible(shown);
    m_pie->RemoveAllSlices();
    if (!shown)
        return;
    for (int i = 0; const int degrees : m_statistics.PieDegrees()) {
        m_pie->AddSlice(FromColorRef(kSlices[i].color), Qt::white, degrees, Format(kSlices[i].label, degrees / 3.6));
        ++i;
    }
}

void CRangeStatDlg::ShowBigOrders(const stock_code_record& stock)
{
    const int decimals = std::max(GetPriceDecimals(&stock), 2);
    const QIcon bought = SideIcon(FromColorRef(kSlices[0].color)), sold = SideIcon(FromColorRef(kSlices[2].color));
    QList<QTreeWidgetItem*> items;
    for (const auto& [date, tick] : m_statistics.bigOrders) {
        auto* item =
            new BigOrderItem({"", FormatNumber(IntToPrice(&stock, tick.price, decimals), decimals).trimmed(),
                              Format("%d", tick.volume), FormatMonthDay(date), FormatMinuteOfDay(tick.minute)});
        if (tick.kind == kBought || tick.kind == kSold) {
            item->setText(0, tick.kind == kBought ? "主买" : "主卖");
            item->setIcon(0, tick.kind == kBought ? bought : sold);
        }
        items << item;
    }
    m_bigOrders->clear();
    m_bigOrders->addTopLevelItems(items);
    if (m_sortColumn >= 0)
        m_bigOrders->sortItems(m_sortColumn, m_sortOrder);
}

void CRangeStatDlg::SortBigOrders(int column)
{
    const bool reverse = std::exchange(m_sortColumn, column) == column && m_sortOrder == Qt::AscendingOrder;
    m_sortOrder = reverse ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_bigOrders->header()->setSortIndicatorShown(true);
    m_bigOrders->sortItems(column, m_sortOrder);
}

void CRangeStatDlg::ShowProfile(const stock_code_record& stock)
{
    const int decimals = GetPriceDecimals(&stock);
    const bool isIndex = IsIndexRecord(&stock);
    std::vector<VolumeProfile::Level> levels;
    levels.reserve(m_statistics.priceLevels.size());
    for (const auto& [price, tally] : m_statistics.priceLevels)
        levels.push_back({IntToPrice(&stock, price, decimals), (isIndex ? tally.all : tally.bought).volume,
                          isIndex ? 0 : tally.sold.volume});
    m_profile->SetLevels(std::move(levels), decimals, isIndex);
}
