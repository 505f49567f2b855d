#include "trading/query/summary_condition_dlg.h"

#include "trading/controls/list/query_list_ctrl.h"

#include <QBoxLayout>
#include <QCheckBox>

CSummaryConditionDlg::CSummaryConditionDlg(const query_columns& columns, const summary_settings& current,
                                           QWidget* parent)
    : CTradeDialog("查询汇总条件", parent), m_columns(columns), m_list(new CQueryListCtrl),
      m_summaryOnly(new QCheckBox("只显示汇总行"))
{
    std::vector<list_row> rows;
    rows.reserve(columns.size());
    for (int column = 0; column < std::ssize(columns); ++column)
        rows.push_back(
            {{columns[column].title}, Qt::blue, column, std::ranges::count(current.groupColumns, column) > 0});
    m_list->setObjectName("summaryColumns");
    m_list->SetColumns({{"汇总条件组合", ColumnMark::Text, FieldAlignment::Left}});
    m_list->SetRows(std::move(rows));
    m_list->Header().setStretchLastSection(true);
    connect(m_list, &CQueryListCtrl::EnterPressed, this, &QDialog::accept);
    m_summaryOnly->setObjectName("summaryOnly");
    m_summaryOnly->setChecked(current.summaryOnly);

    QBoxLayout* column = MakeColumn();
    column->addWidget(m_list);
    column->addLayout(MakeButtonRow({m_summaryOnly}, {MakeOkButton("确 定"), MakeCancelButton("取 消")}));
}

summary_settings CSummaryConditionDlg::Settings() const
{
    std::vector<int> chosen;
    for (const int row : m_list->CheckedRows())
        chosen.push_back(int(m_list->Row(row).key));
    return SummaryOf(m_columns, chosen, m_summaryOnly->isChecked());
}
