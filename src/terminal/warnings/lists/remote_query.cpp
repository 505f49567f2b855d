#include "terminal/warnings/lists/remote_query.h"

#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/date_picker.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/warnings/pages/option_pages.h"
#include "terminal/warnings/signal_icons.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

constexpr int kQueryPurpose = 171;
constexpr int kSignalsPerAnswer = 50;

// However it is closed, its ticks hold.
class CWarnConditionPickDlg : public QDialog {
public:
    CWarnConditionPickDlg(const QSet<int>& hidden, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("检索条件选择");
        for (const srv_warn_condition& condition : g_srvWarnConditions)
            SetTicked(*AddRow(*m_list, SignalIcon("hit"), {ConditionTitle(condition), PeriodName(condition.period)},
                              condition.number),
                      condition.enabled && !hidden.contains(int(condition.number)));

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(MakeTickAllButton(m_list, true));
        buttons->addWidget(MakeTickAllButton(m_list, false));
        buttons->addStretch();
        buttons->addWidget(MakeButton("确定", this, &QDialog::accept));
        auto* column = new QVBoxLayout(this);
        column->addWidget(m_list);
        column->addLayout(buttons);
    }

    QSet<int> Hidden() const
    {
        QSet<int> hidden;
        for (QTreeWidgetItemIterator row(m_list, QTreeWidgetItemIterator::NotChecked); *row; ++row)
            hidden << RowValue(**row);
        return hidden;
    }

private:
    QTreeWidget* m_list = MakeList({"预警条件", "周期"}, 0);
};

} // namespace

CRemoteWarnQueryDlg::CRemoteWarnQueryDlg(QWidget* parent)
    : QDialog(parent), m_from(MakeDatePicker("from", g_tradingDate)), m_to(MakeDatePicker("to", g_tradingDate)),
      m_list(MakeList({"日期", "股票名称", "时间", "描述", "周期"}, 3))
{
    setWindowTitle("远程预警查询");
    resize(560, 420);
    auto* row = new QHBoxLayout;
    row->addWidget(m_from);
    row->addWidget(new QLabel("至"));
    row->addWidget(m_to);
    row->addWidget(MakeButton("查询", this, [this] { Query(); }));
    row->addStretch();
    row->addWidget(MakeButton("选择条件", this, [this] { PickConditions(); }));
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(m_list);
    Query();
}

void CRemoteWarnQueryDlg::Query()
{
    m_dates = {DateNumber(m_from->date()), DateNumber(m_to->date())};
    m_results.clear();
    m_highestNumber = 0;
    m_requests.Renew();
    if (m_dates == std::pair(g_tradingDate, g_tradingDate))
        Finish();
    else
        RequestAfter(0);
}

void CRemoteWarnQueryDlg::RequestAfter(int number)
{
    m_requests.Stamp(kQueryPurpose);
    if (!g_quoteProtocol->RequestRemoteWarnQuery(m_dates.first, m_dates.second, number))
        ShowMessageBox("请先连接到行情主站!");
}

MsgResult CRemoteWarnQueryDlg::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message != UM_HQ_ANSWER)
        return 0;
    if (IsAnswerDamaged(QuoteChannel(wParam))) {
        Finish();
        ShowMessageBox("预警记录传输出错,查询结果不完整,请重新查询.");
        return 1;
    }
    const int before = m_highestNumber;
    const std::vector<remote_warn_record> records = g_quoteProtocol->ReadCodeList(kSignalsPerAnswer);
    for (const remote_warn_record& record : records) {
        m_results[{+record.time, +record.number}] = record;
        m_highestNumber = std::max(m_highestNumber, +record.number);
    }
    if (records.size() == kSignalsPerAnswer && m_highestNumber > before)
        RequestAfter(m_highestNumber);
    else
        Finish();
    return 1;
}

void CRemoteWarnQueryDlg::Finish()
{
    if (m_dates.second == g_tradingDate)
        for (const remote_warn_record& record : g_signalLog.serverSignals)
            m_results[{+record.time, +record.number}] = record;
    FillList();
}

void CRemoteWarnQueryDlg::FillList()
{
    std::vector<remote_warn_record> newestFirst;
    for (auto each = m_results.rbegin(); each != m_results.rend(); ++each)
        newestFirst.push_back(each->second);
    m_list->clear();
    for (const SignalRow& row : ServerSignalRows(newestFirst))
        if (row.condition && !m_hiddenConditions.contains(+row.condition->number))
            AddRow(*m_list, ToneIcon(row.tone),
                   {row.time.toString("yyyy-MM-dd"), g_stockTable->GetName(row.stock), row.time.toString("hh:mm"),
                    row.text, PeriodName(row.periodSlot)},
                   row.stock);
}

void CRemoteWarnQueryDlg::PickConditions()
{
    CWarnConditionPickDlg dialog(m_hiddenConditions, this);
    dialog.exec();
    m_hiddenConditions = dialog.Hidden();
    FillList();
}
