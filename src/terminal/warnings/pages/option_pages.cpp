#include "terminal/warnings/pages/option_pages.h"

#include "libs/formula/index_info.h"
#include "platform/format.h"
#include "platform/input_method.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/pickers/select_stock_dialog.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/warnings/engine/alert_options.h"
#include "terminal/warnings/signal_icons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

constexpr char kPriorities[] =
    "市场雷达优先级:\n\n 1.连续大量\n 2.停板预警\n 3.涨幅突破(跌幅跌破)\n 4.量比突破\n 5.巨额成交\n"
    " 6.大量成交\n 7.单笔异涨(单笔异跌)\n 8.低开长阳(高开长阴)\n 9.出现大买盘(出现大卖盘)\n"
    "10.创今日新高(创今日新低)";
constexpr char kSaveFailed[] = "不能保存服务器预警设置!";

// The ids are the positions.
QButtonGroup* AddRadios(QBoxLayout& layout, QWidget* owner, const QStringList& captions, int chosen)
{
    auto* group = new QButtonGroup(owner);
    for (int id = 0; const QString& caption : captions) {
        auto* radio = new QRadioButton(caption);
        radio->setChecked(id == chosen);
        group->addButton(radio, id++);
        layout.addWidget(radio);
    }
    return group;
}

void EnableWith(QAbstractButton* button, QWidget* widget)
{
    widget->setEnabled(button->isChecked());
    QObject::connect(button, &QAbstractButton::toggled, widget, &QWidget::setEnabled);
}

} // namespace

QString ConditionTitle(const srv_warn_condition& condition)
{
    return Format("%s %s", condition.shortName, condition.displayName);
}

COtherWarn2Page::COtherWarn2Page(WarningKind kind)
    : m_kind(kind), m_soundFile(new QLineEdit), m_popUp(new QCheckBox("弹出列表对话框"))
{
    setWindowTitle("其它设置");
    const AlertOptions options = AlertOptions::Of(kind);
    m_soundFile->setObjectName("soundFile");
    m_soundFile->setText(options.soundFile);
    m_popUp->setChecked(options.popUp);
    QPushButton* browse = MakeButton("浏览...", this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, "选择声音文件", m_soundFile->text(), "声音文件 (*.wav)");
        if (!path.isEmpty())
            m_soundFile->setText(path);
    });

    auto* sounds = new QGroupBox("预警声音");
    auto* row = new QHBoxLayout(sounds);
    m_sound = AddRadios(*row, this, {"无", "系统喇叭", "声音文件"}, int(options.sound));
    for (QWidget* widget : std::initializer_list<QWidget*>{m_soundFile, browse}) {
        row->addWidget(widget);
        EnableWith(m_sound->button(int(WarnSound::File)), widget);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(sounds);
    column->addWidget(m_popUp);
    column->addStretch();
}

bool COtherWarn2Page::Validate()
{
    const bool fits = GbkWidth(m_soundFile->text()) < int(sizeof(warn_options::soundFile));
    if (!fits)
        ShowMessageBox("声音文件的路径太长!");
    return fits;
}

OptionPage::Write COtherWarn2Page::Take()
{
    return [options = AlertOptions{WarnSound(m_sound->checkedId()), m_soundFile->text(), m_popUp->isChecked()},
            kind = m_kind] {
        if (!options.StoreAs(kind))
            ShowMessageBox(kSaveFailed);
    };
}

COtherWarnPage::COtherWarnPage() : m_alerts(new COtherWarn2Page(WarningKind::Radar))
{
    using R = radar_options;
    constexpr double kPercent = 100;
    constexpr double kTenThousands = 0.0001;
    setWindowTitle("雷达选项");

    const std::pair<QCheckBox*, QWidget*> thresholds[] = {
        {MakeSwitch("量比倍数", &R::volumeRatioOn), MakeNumber(&R::volumeRatio, 1, 1000, " 倍")},
        {MakeSwitch("股价涨幅比率", &R::riseOn), MakeNumber(&R::rise, kPercent, 100, " %")},
        {MakeSwitch("股价跌幅比率", &R::fallOn), MakeNumber(&R::fall, kPercent, 100, " %")},
        {MakeSwitch("巨额成交门限值", &R::bigAmountOn), MakeNumber(&R::bigAmount, kTenThousands, 999999, " 万元")},
        {MakeSwitch("异常单笔涨跌比率", &R::tradeChangeOn), MakeNumber(&R::tradeChange, kPercent, 100, " %")},
        {MakeSwitch("大量成交:量份额占流通盘", &R::bigVolumeOn), MakeNumber(&R::bigVolumeShare, kPercent, 100, " %")},
    };
    const std::pair<const char*, int32_t R::*> switches[] = {
        {"停板预警", &R::priceLimitOn}, {"低开长阳", &R::lowOpenLongRiseOn}, {"高开长阴", &R::highOpenLongFallOn},
        {"创今日新高", &R::newHighOn},  {"创今日新低", &R::newLowOn},        {"出现大买盘", &R::bigBidOn},
        {"出现大卖盘", &R::bigAskOn},
    };

    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const auto& [check, number] : thresholds) {
        grid->addWidget(check, row, 0);
        grid->addWidget(number, row++, 1);
        EnableWith(check, number);
    }
    auto* repeated = new QHBoxLayout;
    repeated->addWidget(MakeSwitch("连续大量", &R::minuteVolumeOn));
    repeated->addWidget(MakeNumber(&R::minuteVolumeMinutes, 1, 240, ""));
    repeated->addWidget(new QLabel("分钟大量成交>"));
    repeated->addWidget(MakeNumber(&R::minuteVolumeTimes, 1, 100, " 次"));
    grid->addLayout(repeated, row, 0, 1, 2);
    grid->setColumnMinimumWidth(2, 24);
    row = 0;
    for (const auto& [caption, field] : switches)
        grid->addWidget(MakeSwitch(caption, field), row++, 3);
    m_alerts->layout()->setContentsMargins({});
    grid->addWidget(m_alerts, row, 0, 1, 4);
}

QCheckBox* COtherWarnPage::MakeSwitch(const char* caption, int32_t radar_options::*field)
{
    auto* check = new QCheckBox(caption);
    check->setChecked(g_radarOptions.*field);
    m_stores.push_back([=] { g_radarOptions.*field = check->isChecked(); });
    return check;
}

template <typename T>
QWidget* COtherWarnPage::MakeNumber(T radar_options::*field, double scale, double highest, const char* unit)
{
    auto* number = m_numbers.emplace_back(new KeepingDoubleSpinBox);
    number->setDecimals(std::is_integral_v<T> ? 0 : 2);
    number->setRange(std::is_integral_v<T> ? 1 : 0.01, highest);
    number->setSuffix(unit);
    number->setValue(g_radarOptions.*field * scale);
    m_stores.push_back([=] { g_radarOptions.*field = T(number->value() / scale); });
    return number;
}

bool COtherWarnPage::Validate()
{
    for (KeepingDoubleSpinBox* number : m_numbers)
        if (number->RefuseMisfit())
            return false;
    return m_alerts->Validate();
}

OptionPage::Write COtherWarnPage::Take()
{
    for (const auto& store : m_stores)
        store();
    return m_alerts->Take();
}

CWarnInfoPage::CWarnInfoPage() : m_list(new QListWidget)
{
    setWindowTitle("其它设置");
    m_list->setObjectName("stocks");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    StockList stocks;
    for (const radar_scan_entry& entry : g_radarScanList)
        stocks.push_back(g_stockTable->FindIndex(entry.code.Text(), entry.market));
    AddStocks(stocks);

    auto* own = new QWidget;
    auto* grid = new QGridLayout(own);
    grid->setContentsMargins({});
    grid->addWidget(m_list, 0, 0, 1, 3);
    const auto add = [this] {
        if (CSelectStockDlg dialog({.offerDsMarkets = false}, this); dialog.exec() == QDialog::Accepted)
            AddStocks(dialog.Stocks());
    };
    grid->addWidget(MakeButton("添加", this, add), 1, 0);
    grid->addWidget(MakeButton("删除", this, [this] { qDeleteAll(m_list->selectedItems()); }), 1, 1);
    grid->addWidget(MakeButton("清空", m_list, &QListWidget::clear), 1, 2);

    auto* range = new QGroupBox("监控范围");
    auto* column = new QVBoxLayout(range);
    m_range = AddRadios(*column, this, {"A股和中小企业板", "自选股", "自设监控股票"}, int(g_warnOptions.radarRange));
    column->addWidget(own);
    EnableWith(m_range->button(int(RadarRange::ScanList)), own);

    auto* row = new QHBoxLayout(this);
    row->addWidget(range, 1);
    row->addWidget(new QLabel(kPriorities), 0, Qt::AlignTop);
}

void CWarnInfoPage::AddStocks(const StockList& stocks)
{
    QSet<StockIndex> listed{kNoStock};
    for (int row = 0; row < m_list->count(); ++row)
        listed << m_list->item(row)->data(Qt::UserRole).toInt();
    for (const StockIndex stock : stocks)
        if (!listed.contains(stock))
            (new QListWidgetItem(g_stockTable->GetName(stock), m_list))->setData(Qt::UserRole, stock);
}

OptionPage::Write CWarnInfoPage::Take()
{
    g_warnOptions.radarRange = RadarRange(std::max(0, m_range->checkedId()));
    g_radarScanList.clear();
    for (int row = 0; row < m_list->count(); ++row) {
        if (const stock_code_record* record = g_stockTable->GetRecord(m_list->item(row)->data(Qt::UserRole).toInt())) {
            radar_scan_entry& entry = g_radarScanList.emplace_back();
            entry.code = record->Code();
            entry.market = record->market;
        }
    }
    return {};
}

CSrvWarnCheckPage::CSrvWarnCheckPage() : m_list(MakeList({"预警条件", "条件参数", "周期"}, 0))
{
    setWindowTitle("条件选择");
    (new QVBoxLayout(this))->addWidget(m_list);
    for (const srv_warn_condition& condition : g_srvWarnConditions) {
        if (!IsOffered(condition))
            continue;
        QStringList values;
        for (size_t i = 0; i < kMaxFormulaParams && std::abs(condition.parameters[i]) >= kMinPrice; ++i)
            values << Format("%d", condition.parameters[i]);
        const QStringList texts{ConditionTitle(condition), values.join(','), PeriodName(condition.period)};
        SetTicked(*AddRow(*m_list, SignalIcon("hit"), texts, condition.number), condition.enabled);
    }
}

OptionPage::Write CSrvWarnCheckPage::Take()
{
    for (QTreeWidgetItemIterator row(m_list); *row; ++row)
        for (srv_warn_condition& condition : g_srvWarnConditions)
            if (condition.number == RowValue(**row))
                condition.enabled = IsTicked(**row);
    return [] {
        if (!SaveServerWarnFlags())
            ShowMessageBox(kSaveFailed);
    };
}
