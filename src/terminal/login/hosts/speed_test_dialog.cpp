#include "terminal/login/hosts/speed_test_dialog.h"

#include "libs/skin/gdi_util.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/message_box.h"
#include "terminal/login/form_parts.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

constexpr int kColumnWidths[] = {160, 85, 85, 65}; // unless the font needs more room for a title

} // namespace

CSpeedTestDlg::CSpeedTestDlg(QWidget* parent)
    : QDialog(parent), m_list(Named<QTreeWidget>("hostSpeeds")), m_status(MakeStatusLine()),
      m_retest(MakeButton(
          "重新测试", this, [this] { Test(); }, "retest", EnterKey::PressesWhenFocused))
{
    setWindowTitle("主站测速");
    m_list->setHeaderLabels({"主站名称", "网络延时(ms)", "主站负载(%)", "综合值"});
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->setAllColumnsShowFocus(true);
    ShowGridLines(*m_list);
    m_list->header()->setStretchLastSection(false);
    for (int column = 0; column < m_list->columnCount(); ++column) {
        const int title = m_list->header()->fontMetrics().horizontalAdvance(m_list->headerItem()->text(column)) +
                          2 * m_list->header()->style()->pixelMetric(QStyle::PM_HeaderMargin);
        m_list->setColumnWidth(column, std::max(kColumnWidths[column], title));
        if (column > 0)
            m_list->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int host = 0; host < g_quoteHosts.Count(); ++host)
        AddRow(host, {"....", "....", "...."});
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    QPushButton* use = MakeButton(
        "使用所选", this, [this] { accept(); }, "useHost", EnterKey::PressesWhenFocused);
    auto* row = new QHBoxLayout;
    row->addWidget(m_status, 1);
    row->addWidget(m_retest);
    row->addWidget(use);
    row->addWidget(MakeButton(
        "返回", this, [this] { reject(); }, "back", EnterKey::PressesWhenFocused));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("所有行情主站列表,请选择合适的主站登录(推荐使用综合值小的主站)"));
    column->addWidget(m_list);
    column->addLayout(row);
    use->setDefault(true);
    resize(520, 340);
    Test();
}

void CSpeedTestDlg::AddRow(int host, const QStringList& figures, const QString& icon)
{
    auto* item = new QTreeWidgetItem(m_list, QStringList(g_quoteHosts.hosts[host].name) + figures);
    item->setData(0, Qt::UserRole, host);
    if (!icon.isEmpty())
        item->setIcon(0, CGdiUtil::Icon(":/terminal/login/" + icon));
    for (int column = 1; column < item->columnCount(); ++column)
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

void CSpeedTestDlg::Test()
{
    m_list->setFocus();
    m_retest->setEnabled(false);
    m_retest->setText("正在测试");
    m_status->SetText("请您耐心等待测试结果...");
    m_survey.emplace(g_quoteHosts, g_quoteHosts.Count());
    connect(&*m_survey, &CHostSurvey::Ended, this, &CSpeedTestDlg::ShowResults);
}

void CSpeedTestDlg::done(int result)
{
    m_survey.reset(); // the user's choice stands
    QDialog::done(result);
}

void CSpeedTestDlg::ShowResults()
{
    if (!m_survey)
        return;
    m_list->clear();
    for (const auto& [host, result] : m_survey->Results()) {
        if (result)
            AddRow(host,
                   {QString::number(result->milliseconds), QString::number(result->load),
                    QString::number(result->Score())},
                   "reachable.svg");
        else
            AddRow(host, {"连接失败", "--", "--"}, "unreachable.svg");
    }
    m_retest->setEnabled(true);
    m_retest->setText("重新测试");
    m_status->clear();
    m_list->setCurrentItem(m_list->topLevelItem(0));
}

int CSpeedTestDlg::ChosenHost() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt();
}

void CSpeedTestDlg::accept()
{
    if (ChosenHost() < 0)
        ShowMessageBox("请在列表中选择合适的主站登录!", PromptIcon::Error);
    else
        QDialog::accept();
}
