#include "trading/special/result_list_dlg.h"

#include "trading/controls/list/query_list_ctrl.h"

#include <QBoxLayout>

CResultListDlg::CResultListDlg(QWidget* parent) : CTradeDialog("返回结果", parent), m_list(new CQueryListCtrl)
{
    m_list->setObjectName("results");
    m_list->DisableSorting(true);
    m_list->SetColumns({{"序号", ColumnMark::Integer, FieldAlignment::Centre},
                        {"证券代码", ColumnMark::Text, FieldAlignment::Centre},
                        {"委托价格", ColumnMark::Number, FieldAlignment::Centre},
                        {"委托数量", ColumnMark::Integer, FieldAlignment::Centre},
                        {"时间 ", ColumnMark::Text, FieldAlignment::Centre},
                        {"结果 ", ColumnMark::Text, FieldAlignment::Centre}});
    m_list->setMinimumSize(fontMetrics().horizontalAdvance("股") * 40, fontMetrics().height() * 12);
    QBoxLayout* column = MakeColumn();
    column->addWidget(m_list);
    column->addLayout(MakeButtonRow({}, {MakeOkButton(), MakeCancelButton()}));
    setModal(false);
}

void CResultListDlg::AddResult(const QString& number, const result_order& order, const QString& time,
                               const QString& text)
{
    std::vector<list_row> rows;
    for (int row = 0; row < m_list->RowCount(); ++row)
        rows.push_back(m_list->Row(row));
    const QString shown = number.toInt() == RowCount() + 1 ? number : QString::number(RowCount() + 1);
    rows.push_back({.cells = {shown, order.code, order.price, order.quantity, time, text},
                    .color = Qt::blue,
                    .key = RowCount() + 1});
    m_list->SetRows(std::move(rows));
    m_list->scrollToBottom();
}

int CResultListDlg::RowCount() const
{
    return m_list->RowCount();
}

void CResultListDlg::accept()
{
    m_list->DeleteAllRows();
    hide();
}

void CResultListDlg::reject()
{
    m_list->DeleteAllRows();
    m_cancelled = true;
    hide();
}
