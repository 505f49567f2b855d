#include "terminal/controls/pickers/stock_info_dialogs.h"

#include "platform/clock.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/workspace/navigation.h"

#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidget* LayOutList(QDialog* dialog, const QStringList& columns, QDialogButtonBox* buttons)
{
    auto* list = new QTreeWidget;
    list->setObjectName("list");
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(list);
    column->addWidget(buttons);
    dialog->resize(440, 300);
    return list;
}

} // namespace

StockIndex FindRelatedStock(const stock_relation_record& relation)
{
    constexpr int kHongKongCodeLength = 4;
    constexpr int kHongKongMainBoard = 31;
    constexpr int kHongKongSecondBoard = 32;
    const QString code = relation.code.Text();
    if (code.size() != kHongKongCodeLength)
        return g_stockTable->GetIndex(g_stockTable->FindRecord(code, relation.market));
    for (const SecurityId& id :
         {SecurityId{kHongKongMainBoard, code}, {kHongKongSecondBoard, code}, {kHongKongMainBoard, "HK" + code}})
        if (const stock_code_record* record = g_stockTable->FindDsRecord(id.market, id.code))
            return g_stockTable->GetIndex(record);
    return kNoStock;
}

CRelatedInstrumentsDlg::CRelatedInstrumentsDlg(const stock_code_record* record, QWidget* parent)
    : QDialog(parent), m_list(LayOutList(this, {"代码", "名称", "类别"}, MakeOkCancel(this, "查看")))
{
    setWindowTitle("关联品种");
    for (const stock_relation_record& relation : g_stockInfo.GetRelations(record)) {
        const StockIndex stock = FindRelatedStock(relation);
        const QString name = stock == kNoStock ? "(没有行情)" : g_stockTable->GetName(stock);
        auto* row = new QTreeWidgetItem(m_list, {relation.code.Text(), name, relation.role.Text()});
        row->setData(0, Qt::UserRole, stock);
        row->setDisabled(stock == kNoStock);
        if (!m_list->currentItem() && stock != kNoStock && stock != g_stockTable->GetIndex(record))
            m_list->setCurrentItem(row);
    }
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
}

void CRelatedInstrumentsDlg::accept()
{
    // Later, since the view may replace the very unit that is running this dialog.
    if (const QTreeWidgetItem* row = m_list->currentItem())
        QTimer::singleShot(0, [stock = row->data(0, Qt::UserRole).toInt()] { JumpToStock(stock); });
    QDialog::accept();
}

CRatingsDlg::CRatingsDlg(const stock_code_record& record, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("机构评测 - " + record.Name());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QTreeWidget* list = LayOutList(this, {"日期", "评级", "机构", "分析员"}, buttons);
    for (const rating_record& rating : g_stockInfo.GetRatings(&record)) {
        const QString date = IsValidRatingDate(rating.date) ? DateOf(rating.date).toString(Qt::ISODate) : QString();
        new QTreeWidgetItem(list, {date, rating.grade.Text(), rating.text.Text(), rating.analyst.Text()});
    }
    list->sortItems(0, Qt::DescendingOrder);
}
