#include "terminal/tools/trade_detail.h"

#include "libs/skin/gdi_util.h"
#include "platform/format.h"
#include "terminal/controls/lists/plain_list.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct Column {
    const char* header;
    int width;
};
constexpr Column kColumns[] = {{"时间", 120}, {"类型", 60}, {"价格(元)", 60}, {"交易量(股)", 80}, {"收益(元)", 80}};

QString KindText(int kind)
{
    if (kind == TRADE_SIGNAL)
        return "满足条件";
    if (kind > 0)
        return "买入";
    return kind == 0 ? "卖出" : "清仓";
}

} // namespace

QStringList TradeDetailTexts(const test_trade_record& trade)
{
    return {Format("%d年%d月%d日", int(trade.year), int(trade.month), int(trade.day)), KindText(trade.kind),
            Format("%.2f", double(trade.price)), trade.quantity == 0 ? QString() : QString::number(trade.quantity),
            std::fabs(trade.profit) < 0.0001f ? QString() : Format("%.2f", double(trade.profit))};
}

CTradeDetailDlg::CTradeDetailDlg(std::vector<test_trade_record> records, const QString& title, QWidget* parent)
    : QDialog(parent), m_records(std::move(records)), m_list(new QTreeWidget)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title + "交易明细");
    m_list->setObjectName("trades");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setColumnCount(std::size(kColumns));
    QStringList headers;
    for (const Column& column : kColumns)
        headers << column.header;
    m_list->setHeaderLabels(headers);
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        m_list->setColumnWidth(i, kColumns[i].width);
        m_list->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    }
    m_list->header()->setStretchLastSection(false);
    ShowGridLines(*m_list);
    FillList();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(new QLabel("说明：设定每次买入固定投入￥300000，一次性全部卖出"));
    resize(440, 300);
}

void CTradeDetailDlg::FillList()
{
    const QIcon icon = CGdiUtil::Icon(":/terminal/controls/stock.svg");
    for (const test_trade_record& trade : m_records) {
        auto* row = new QTreeWidgetItem(m_list, TradeDetailTexts(trade));
        row->setIcon(0, icon);
        for (int i = 0; i < row->columnCount(); ++i)
            row->setTextAlignment(i, Qt::AlignCenter);
    }
}
