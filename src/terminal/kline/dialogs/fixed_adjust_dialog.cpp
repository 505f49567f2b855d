#include "terminal/kline/dialogs/fixed_adjust_dialog.h"

#include "platform/clock.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/user_settings.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QRadioButton>

CFixedAdjustDlg::CFixedAdjustDlg(QWidget* parent)
    : QDialog(parent), m_start(new QDateEdit), m_backward(new QRadioButton("后复权"))
{
    setWindowTitle("定点复权设置");
    m_start->setObjectName("start");
    m_start->setCalendarPopup(true);
    m_start->setDisplayFormat("yyyy-MM-dd");
    m_start->setDateRange({1990, 1, 1}, Clock::Now().date().addDays(720));
    m_start->setDate(DateOf(g_settings.tqStart));

    auto* forward = new QRadioButton("前复权");
    forward->setObjectName("forward");
    m_backward->setObjectName("backward");
    auto* directions = new QHBoxLayout;
    directions->addWidget(forward);
    directions->addWidget(m_backward);

    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow("开始日期：", m_start);
    form->addRow("复权方式：", directions);
    form->addRow(MakeOkCancel(this));
    (g_settings.partTq == 1 ? m_backward : forward)->setChecked(true);
}

void CFixedAdjustDlg::accept()
{
    if (m_start->date() > Clock::Now().date()) {
        ShowMessageBox("时间设置不合理!请检查!");
        return;
    }
    g_settings.tqStart = DateNumber(m_start->date());
    g_settings.partTq = m_backward->isChecked();
    QDialog::accept();
}
