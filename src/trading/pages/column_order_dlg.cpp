#include "trading/pages/column_order_dlg.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>

CColumnOrderDlg::CColumnOrderDlg(StructId query, QWidget* parent)
    : CTradeDialog("调整栏目顺序", parent), m_query(query), m_list(new QListWidget)
{
    m_list->setObjectName("columns");
    CTradeButton* up = MakeButton("上移", "moveUp", [this] { Move(-1); });
    CTradeButton* down = MakeButton("下移", "moveDown", [this] { Move(1); });
    connect(m_list, &QListWidget::currentRowChanged, this, [=, this](int row) {
        up->setEnabled(row > 0);
        down->setEnabled(row >= 0 && row + 1 < m_list->count());
    });
    auto* hint = new QLabel("调整后需重新进入交易系统才生效");
    hint->setStyleSheet("color: red");

    QBoxLayout* column = MakeColumn();
    column->addWidget(m_list);
    column->addWidget(hint);
    column->addLayout(MakeButtonRow({up, down, MakeButton("还原", "restore", [this] { Restore(); })},
                                    {MakeOkButton(), MakeCancelButton()}));
    Load();
}

void CColumnOrderDlg::Load()
{
    m_list->clear();
    for (const auto& [id, title] : BuildColumns(m_query))
        (new QListWidgetItem(title, m_list))->setData(Qt::UserRole, int(id));
    m_list->setCurrentRow(0);
}

void CColumnOrderDlg::Move(int steps)
{
    const int row = m_list->currentRow();
    m_list->setCurrentRow(-1);
    m_list->insertItem(row + steps, m_list->takeItem(row));
    m_list->setCurrentRow(row + steps);
    m_list->setFocus();
}

void CColumnOrderDlg::Restore()
{
    const trade_message question{.text = "你确认要还原成系统默认的列显示顺序吗?",
                                 .buttons = TradeButtons::OkCancel,
                                 .icon = PromptIcon::Question};
    const QPointer self(this);
    if (AskUser(this, question) && Save({}) && self)
        Load();
}

bool CColumnOrderDlg::Save(const query_columns& columns)
{
    const bool saved = SaveListLayout(m_query, columns);
    if (!saved)
        TradeMessageBox("保存栏目顺序失败!", PromptIcon::Error);
    return saved;
}

void CColumnOrderDlg::accept()
{
    query_columns columns;
    for (int row = 0; row < m_list->count(); ++row)
        columns.push_back({FieldId(m_list->item(row)->data(Qt::UserRole).toInt()), m_list->item(row)->text()});
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    if (Save(columns) && self)
        CTradeDialog::accept();
}
