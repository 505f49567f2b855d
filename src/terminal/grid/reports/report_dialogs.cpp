#include "terminal/grid/reports/report_dialogs.h"

#include "platform/input_method.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/date_picker.h"
#include "terminal/core/common/message_box.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>

namespace {

constexpr int kFirstYear = 1990;
constexpr int kIconSize = 32;
constexpr int kMostDays = 299;
constexpr const char* kDayLabels[kStrengthPeriods] = {
    "区间天数１:", "区间天数２:", "区间天数３:", "区间天数４:", "区间天数５:"};

QDateEdit* MakeReportPicker(const QString& name, int date)
{
    QDateEdit* picker = MakeDatePicker(name, date);
    picker->setMaximumDate(Clock::Now().date());
    if (!DateOf(date).isValid())
        picker->setDate(Clock::Now().date());
    return picker;
}

} // namespace

bool IsReasonableDatePair(int first, int second)
{
    const int today = Clock::Today();
    return first / 10000 >= kFirstYear && second / 10000 >= kFirstYear && first <= today && second <= today &&
           first <= second;
}

void WarnOfUnreasonableDates()
{
    ShowMessageBox("日期输入不合理,\r\n第一日期不能大于第二日期,且都不能大于今日日期(确认你本机时间是正确的)",
                   PromptIcon::Warning);
}

CDateRangeDlg::CDateRangeDlg(bool singleDay, int firstDate, int secondDate, QWidget* parent)
    : QDialog(parent), m_first(MakeReportPicker("firstDate", firstDate)),
      m_second(MakeReportPicker("secondDate", singleDay ? Clock::Today() : secondDate))
{
    setWindowTitle(singleDay ? "选择交易日" : "选择区间");
    auto* icon = new QLabel;
    icon->setObjectName("dateIcon");
    icon->setPixmap(QIcon(":/terminal/icons/calendar.svg").pixmap(kIconSize));
    auto* separator = new QLabel("|");
    separator->setAlignment(Qt::AlignCenter);
    separator->setVisible(!singleDay);
    m_second->setVisible(!singleDay);
    // The second date under the first, the mark between them.
    auto* dates = new QVBoxLayout;
    dates->addWidget(m_first);
    dates->addWidget(separator);
    dates->addWidget(m_second);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(dates, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(MakeOkCancel(this));
    column->setSizeConstraint(QLayout::SetFixedSize);
    m_first->setFocus();
}

int CDateRangeDlg::FirstDate() const
{
    return DateNumber(m_first->date());
}

int CDateRangeDlg::SecondDate() const
{
    return DateNumber(m_second->date());
}

void CDateRangeDlg::accept()
{
    if (IsReasonableDatePair(FirstDate(), SecondDate()))
        QDialog::accept();
    else
        WarnOfUnreasonableDates();
}

int LimitStrengthDays(int days)
{
    return std::clamp(days, 1, kMostDays);
}

CStrengthParamDlg::CStrengthParamDlg(const strength_days& days, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("设定参数");
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < kStrengthPeriods; ++i) {
        KeepingSpinBox* edit = m_edits[i] = new KeepingSpinBox;
        edit->setObjectName(QString("days%1").arg(i + 1));
        // Any whole number may be typed; leaving the edit or stepping brings it within the limits.
        edit->ClampWholeNumbers();
        edit->setRange(1, kMostDays);
        edit->setValue(LimitStrengthDays(days[i]));
        auto* label = new QLabel(kDayLabels[i]);
        label->setBuddy(edit);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
    }
    QPushButton* defaults = MakeButton(
        "缺省参数", this,
        [this] {
            for (int i = 0; i < kStrengthPeriods; ++i)
                m_edits[i]->setValue(kDefaultStrengthDays[i]);
        },
        "defaults");
    QPushButton* ok = MakeButton("确定", this, &QDialog::accept, "ok");
    ok->setDefault(true);
    QPushButton* cancel = MakeButton("取消", this, &QDialog::reject, "cancel");
    // Beside the first, the middle and the last count.
    constexpr int kButtonRows[] = {0, kStrengthPeriods / 2, kStrengthPeriods - 1};
    for (int i = 0; QPushButton * button : {defaults, ok, cancel})
        grid->addWidget(button, kButtonRows[i++], 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void CStrengthParamDlg::accept()
{
    if (!std::ranges::any_of(m_edits, [](KeepingSpinBox* edit) { return edit->RefuseMisfit(); }))
        QDialog::accept();
}

strength_days CStrengthParamDlg::Days() const
{
    strength_days days;
    for (int i = 0; i < kStrengthPeriods; ++i)
        days[i] = LimitStrengthDays(m_edits[i]->value());
    return days;
}
