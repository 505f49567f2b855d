#include "terminal/kline/cost/cost_settings_dialog.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/input_method.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/core/common/message_box.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>

CCbSetDlg::CCbSetDlg(QWidget* parent)
    : QDialog(parent), m_even(new QRadioButton("平均分布")), m_decay(new QLineEdit), m_tabs(new QTabBar),
      m_list(new QListWidget), m_days(new KeepingSpinBox)
{
    setWindowTitle("成本分布设置");
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(MakeAlgorithmGroup());
    column->addLayout(MakeSeriesLists());
    column->addWidget(MakeOkCancel(this));
    FillList();
}

QWidget* CCbSetDlg::MakeAlgorithmGroup()
{
    auto* triangle = new QRadioButton("三角形分布");
    (m_settings.shape == CostShape::Even ? m_even : triangle)->setChecked(true);
    m_decay->setObjectName("decay");
    SwitchImeOff(*m_decay);
    m_decay->setText(QString::number(m_settings.decay));

    auto* group = new QGroupBox("成本算法");
    auto* form = new QFormLayout(group);
    form->addRow(m_even, triangle);
    form->addRow("历史换手衰减系数", m_decay);
    return group;
}

QLayout* CCbSetDlg::MakeSeriesLists()
{
    m_tabs->setObjectName("lists");
    m_tabs->setDrawBase(false);
    m_tabs->addTab("远期成本分布");
    m_tabs->addTab("近期成本分布");
    m_list->setObjectName("series");
    m_list->setFixedSize(m_tabs->sizeHint().width(), (kMaxCostSeries + 3) * fontMetrics().height());
    m_days->setObjectName("days");
    m_days->setRange(5, 500);
    m_days->setValue(40);
    auto* add = new QPushButton("加入");
    auto* remove = new QPushButton("删除");
    connect(m_tabs, &QTabBar::currentChanged, this, &CCbSetDlg::FillList);
    connect(add, &QPushButton::clicked, this, &CCbSetDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CCbSetDlg::OnDelete);

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(m_days);
    side->addWidget(add);
    side->addWidget(remove);
    side->addStretch();
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    grid->addWidget(m_tabs, 0, 0);
    grid->addWidget(m_list, 1, 0);
    grid->addLayout(side, 1, 1);
    return grid;
}

CostList CCbSetDlg::CurrentList() const
{
    return CostList(m_tabs->currentIndex());
}

void CCbSetDlg::FillList()
{
    m_list->clear();
    for (const int days : m_settings.Entered(CurrentList()))
        InsertLine(m_list->count(), days);
    m_list->setCurrentRow(0);
}

void CCbSetDlg::InsertLine(int row, int days)
{
    auto* line = new QListWidgetItem(Format(CurrentList() == COST_FAR ? "%d天前成本" : "%d天内成本", days));
    line->setData(Qt::UserRole, days);
    m_list->insertItem(row, line);
    m_list->setCurrentItem(line);
}

void CCbSetDlg::OnAdd()
{
    if (m_days->RefuseMisfit())
        return;
    std::vector<int> days = m_settings.Entered(CurrentList());
    if (days.size() == kMaxCostSeries)
        return void(ShowMessageBox("每种类型最多只能有6个!", PromptIcon::Error));
    if (std::ranges::count(days, m_days->value()) > 0)
        return void(ShowMessageBox("不要重复用一个参数!", PromptIcon::Error));
    days.push_back(m_days->value());
    m_settings.SetDays(CurrentList(), days);
    InsertLine(m_list->currentRow() + 1, days.back());
}

void CCbSetDlg::OnDelete()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    std::vector<int> days = m_settings.Entered(CurrentList());
    std::erase(days, m_list->item(row)->data(Qt::UserRole).toInt());
    m_settings.SetDays(CurrentList(), days);
    delete m_list->takeItem(row);
    // With no line chosen, the next one added goes to the top.
    m_list->setCurrentRow(row - 1);
}

void CCbSetDlg::accept()
{
    if (m_days->RefuseMisfit())
        return;
    const float decay = m_decay->text().toFloat();
    if (!IsCostDecay(decay)) {
        ShowMessageBox("衰减系数不能超出0.1～10之间!", PromptIcon::Error);
        m_decay->setFocus();
        return m_decay->selectAll();
    }
    m_settings.decay = decay;
    m_settings.shape = m_even->isChecked() ? CostShape::Even : CostShape::Triangle;
    m_settings.flag = 1;
    m_settings.lowShare = 0.1f;
    m_settings.highShare = 0.9f;
    for (const CostList list : {COST_FAR, COST_NEAR})
        m_settings.SetDays(list, m_settings.Entered(list));
    // The chart takes them all the same, for this run.
    if (!SaveCostSettings(m_settings))
        ShowMessageBox("成本分布设置无法存盘,只在本次运行中有效!\n" + FileErrorText());
    QDialog::accept();
}
