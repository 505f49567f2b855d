#include "terminal/kline/dialogs/interval_stat_dialog.h"

#include "terminal/controls/widgets/date_picker.h"
#include "terminal/core/common/program_state.h"
#include "terminal/grid/reports/hot_block_report.h"
#include "terminal/grid/reports/report_commands.h"
#include "terminal/workspace/commands.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct Field {
    const char* caption;
    const char* name;
    QString interval_texts::*text;
};

// Two in a row. The first two are the times.
constexpr Field kFields[] = {
    {"起始时间", "start", &interval_texts::start},
    {"终止时间", "end", &interval_texts::end},
    {"开盘价", "open", &interval_texts::open},
    {"收盘价", "close", &interval_texts::close},
    {"最高价", "high", &interval_texts::high},
    {"最低价", "low", &interval_texts::low},
    {"成交量", "volume", &interval_texts::volume},
    {"成交额", "amount", &interval_texts::amount},
    {"加权均价", "average", &interval_texts::average},
    {"区间涨幅", "change", &interval_texts::change},
    {"区间振幅", "amplitude", &interval_texts::amplitude},
    {"区间换手", "turnover", &interval_texts::turnover},
    {"分析数目", "count", &interval_texts::count},
};

QDateEdit* MakePicker(int oldestDate, int date)
{
    auto* picker = new QDateEdit;
    picker->setCalendarPopup(true);
    RestoreDateOnEscape(picker);
    picker->setDisplayFormat("yyyy/MM/dd");
    picker->setKeyboardTracking(false);
    SetDatePickerRange(picker);
    picker->setMinimumDate(std::min(picker->minimumDate(), DateOf(oldestDate)));
    picker->setDate(DateOf(date));
    return picker;
}

} // namespace

CIntervalStatDlg::CIntervalStatDlg(const BarSeries& series, BarRange range, QWidget* parent)
    : QDialog(parent), m_record(*series.Record()), m_period(series.Period()), m_bars(series.Shared())
{
    setWindowTitle(m_record.Name() + " 区间统计");
    if (!IsMinutePeriod(m_period)) {
        m_start = MakePicker(m_bars->front().date, (*m_bars)[range.first].date);
        m_end = MakePicker(m_bars->front().date, (*m_bars)[range.last].date);
        for (const QDateEdit* picker : {m_start, m_end})
            connect(picker, &QDateEdit::dateChanged, this, &CIntervalStatDlg::OnDateChanged);
    }
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    AddFields(*grid);
    grid->addWidget(MakeButtons(), grid->rowCount(), 0, 1, 4);
    ShowTexts(range);
}

void CIntervalStatDlg::AddFields(QGridLayout& grid)
{
    for (int i = 0; i < std::ssize(kFields); ++i) {
        QWidget* input = i == 0 ? m_start : i == 1 ? m_end : nullptr;
        if (!input) {
            auto* edit = new QLineEdit;
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::ClickFocus);
            edit->setAlignment(Qt::AlignRight);
            input = m_fields.emplace_back(edit, kFields[i].text).first;
        }
        input->setObjectName(kFields[i].name);
        grid.addWidget(new QLabel(kFields[i].caption), i / 2, i % 2 * 2);
        grid.addWidget(input, i / 2, i % 2 * 2 + 1);
    }
}

QWidget* CIntervalStatDlg::MakeButtons()
{
    auto* buttons = new QDialogButtonBox;
    // The ranking of all stocks over the same days.
    QPushButton* ranking = buttons->addButton("阶段排行", QDialogButtonBox::ActionRole);
    ranking->setObjectName("periodRanking");
    ranking->setAutoDefault(false);
    ranking->setEnabled(m_start && g_commands.Find(CMD_PERIOD_RANKING));
    connect(ranking, &QPushButton::clicked, this, [this] {
        g_intervalStartDate = DateNumber(m_start->date());
        g_intervalEndDate = DateNumber(m_end->date());
        reject();
        g_commands.Post(CMD_PERIOD_RANKING);
    });
    // The sectors ranked over the same days.
    QPushButton* sectors = buttons->addButton("板块排行", QDialogButtonBox::ActionRole);
    sectors->setObjectName("sectorRanking");
    sectors->setAutoDefault(false);
    sectors->setEnabled(m_start && g_commands.Find(CMD_HOT_BLOCK_REPORT));
    connect(sectors, &QPushButton::clicked, this, [this] {
        const int from = DateNumber(m_start->date());
        const int to = DateNumber(m_end->date());
        reject();
        QMetaObject::invokeMethod(
            qApp, [from, to] { ShowHotBlocksOver(from, to); }, Qt::QueuedConnection);
    });
    buttons->addButton("关闭(&C)", QDialogButtonBox::RejectRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

void CIntervalStatDlg::OnDateChanged()
{
    const int start = DateNumber(m_start->date());
    const int end = DateNumber(m_end->date());
    const BarRange range = FindInterval(*m_bars, start, end);

    // A picker moves only when its date is beyond the bars, or the range has shrunk to one.
    const QSignalBlocker quietStart(m_start);
    const QSignalBlocker quietEnd(m_end);
    const int firstDate = (*m_bars)[range.first].date;
    const int lastDate = (*m_bars)[range.last].date;
    const bool collapsed = firstDate < start || lastDate > end;
    if (collapsed)
        m_start->setDate(DateOf(firstDate));
    if (collapsed || end > m_bars->back().date)
        m_end->setDate(DateOf(lastDate));
    ShowTexts(range);
}

void CIntervalStatDlg::ShowTexts(BarRange range)
{
    const interval_texts texts = ComputeInterval(m_record, m_period, *m_bars, range);
    for (const auto& [edit, text] : m_fields)
        edit->setText(texts.*text);
}
