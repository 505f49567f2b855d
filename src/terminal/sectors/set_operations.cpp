#include "terminal/sectors/set_operations.h"

#include "libs/skin/color_label.h"
#include "platform/format.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/message_box.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/navigation.h"

#include <QComboBox>
#include <QSet>

StockList CombineStocks(const StockList& first, const StockList& second, SetOperation operation)
{
    const QSet<StockIndex> inFirst(first.begin(), first.end());
    const QSet<StockIndex> inSecond(second.begin(), second.end());
    StockList result;
    QSet<StockIndex> taken;
    const auto take = [&](const StockList& stocks) {
        for (const StockIndex stock : stocks) {
            const bool inBoth = inFirst.contains(stock) && inSecond.contains(stock);
            const bool wanted = operation == SetOperation::Union || inBoth == (operation == SetOperation::Intersection);
            if (wanted && !taken.contains(stock)) {
                taken << stock;
                result.push_back(stock);
            }
        }
    };
    if (operation != SetOperation::Intersection)
        take(first);
    take(second);
    return result;
}

CStockSetOpDlg::CStockSetOpDlg(QWidget* parent)
    : QDialog(parent), m_operation(new QComboBox), m_count(new QLabel("计算结果")), m_result(MakeStockList())
{
    setWindowTitle("股票组合计算");
    m_operation->setObjectName("operation");
    m_operation->addItems({"并集 (+)", "差集 (-)", "交集 (*)"});
    m_count->setObjectName("count");
    for (QLabel*& name : m_rangeNames)
        name = &(new CColorLabel("请选择..."))->SetTextColor(Qt::blue);
    connect(m_result, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* row) { JumpToStock(RowValue(*row)); });
    connect(&FrameEvents::Instance(), &FrameEvents::MarketDataReloaded, m_result, &QTreeWidget::clear);

    QVBoxLayout* controls =
        MakeButtonColumn({MakeButton("选择组合一", this, [this] { ChooseRange(0); }), m_rangeNames[0], m_operation,
                          MakeButton("选择组合二", this, [this] { ChooseRange(1); }), m_rangeNames[1],
                          MakeButton("开始计算", this, &CStockSetOpDlg::OnCompute)});
    controls->addWidget(MakeButton("存为板块", this, [this] { SaveAsChosenSector(RowValues(*m_result), this); }));
    controls->addWidget(MakeButton("关闭", this, &QDialog::reject));
    auto* grid = new QGridLayout(this);
    grid->addLayout(controls, 0, 0, 2, 1);
    grid->addWidget(m_count, 0, 1);
    grid->addWidget(m_result, 1, 1);
    resize(380, 380);
}

void CStockSetOpDlg::ChooseRange(int which)
{
    CChangeRangeDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_ranges[which] = dialog.Chosen().entry;
    m_rangeNames[which]->setText(dialog.Chosen().name);
}

void CStockSetOpDlg::OnCompute()
{
    if (!m_ranges[0] || !m_ranges[1]) {
        ShowMessageBox("请选择两个股票组合!", PromptIcon::Error);
        return;
    }
    const auto membersOf = [this](int which) {
        return GetRangeStocksByType(m_ranges[which]->type, m_ranges[which]->index);
    };
    const StockList stocks = CombineStocks(membersOf(0), membersOf(1), SetOperation(m_operation->currentIndex()));
    m_result->clear();
    for (const StockIndex stock : stocks)
        AddStockRow(*m_result, stock);
    m_count->setText(Format("计算结果,共%d只", stocks.size()));
}
