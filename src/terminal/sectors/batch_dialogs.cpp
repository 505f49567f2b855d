#include "terminal/sectors/batch_dialogs.h"

#include "platform/format.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/pickers/text_dialogs.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/sectors/choice_dialogs.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QMenu>
#include <QPointer>

#include <optional>

namespace {

QString MarkName(int mark)
{
    return mark == kTextMark ? "文字" : GetMarkSymbol(mark);
}

} // namespace

TickedStocksDlg::TickedStocksDlg(const QStringList& headers, const QString& markCaption, QWidget* parent)
    : QDialog(parent), m_list(MakeStockList(headers)), m_row(new QHBoxLayout(this))
{
    auto* menu = new QMenu(this);
    for (int mark = kNoMark; mark <= kTextMark; ++mark) {
        menu->addAction(mark == kNoMark ? "取消标记" : "标记" + MarkName(mark), this, [this, mark] { Mark(mark); });
        if (mark == kNoMark)
            menu->addSeparator();
    }
    auto* marks = new QPushButton(markCaption);
    marks->setAutoDefault(false);
    connect(marks, &QPushButton::clicked, menu, [=] { menu->popup(marks->mapToGlobal(marks->rect().bottomLeft())); });

    m_buttons = MakeButtonColumn({MakeButton("加入到板块", this, &TickedStocksDlg::AddToSector), marks,
                                  MakeTickAllButton(m_list, true), MakeTickAllButton(m_list, false)});
    m_buttons->addWidget(MakeButton("关闭", this, &QDialog::reject));
    m_row->addWidget(m_list);
    m_row->addLayout(m_buttons);
    resize(360, 420);
}

StockList TickedStocksDlg::Ticked() const
{
    return RowValues(*m_list, QTreeWidgetItemIterator::Checked);
}

void TickedStocksDlg::AddToSector()
{
    if (Ticked().empty())
        ShowMessageBox("请在左边勾选需要加入板块的证券.", PromptIcon::Information);
    else if (ShowAddToBlockDialog(Ticked(), this))
        OnAddedToSector();
}

void TickedStocksDlg::Mark(int mark)
{
    const StockList stocks = Ticked();
    if (stocks.empty()) {
        ShowMessageBox(mark == kNoMark ? "请在左边勾选需要取消标记的证券." : "请在左边勾选需要标记的证券.",
                       PromptIcon::Information);
        return m_list->setFocus();
    }
    // Marks that cannot be saved say so once; a note asked for each security is told at once.
    std::optional<GatheredPrompts> oneBox;
    if (mark != kTextMark)
        oneBox.emplace();
    // A save may wait for the folder while the events run, which may take the dialog away: the marks are set all the
    // same, and a note is asked for only while the dialog is there to ask from.
    const QPointer self(this);
    for (const StockIndex stock : stocks) {
        stock_code_record* record = g_stockTable->GetRecord(stock);
        if (!record)
            break;
        if (mark != kTextMark)
            SetStockMark(record, mark);
        else if (!self)
            break;
        else if (CMarkTextDlg dialog(record, this); dialog.exec() == QDialog::Accepted)
            SetStockMarkText(record, dialog.Text());
    }
    if (CTerminalView* view = g_viewRegistry.ActiveView())
        view->ApplyColors();
    if (self)
        OnMarked();
}

CBatchOperateDlg::CBatchOperateDlg(const StockList& stocks, std::optional<BlockId> shownFrom, QWidget* parent)
    : TickedStocksDlg({"股票代码", "股票名称"}, "批量标记 ▼", parent)
{
    setWindowTitle("批量操作本屏股票");
    for (const StockIndex stock : stocks)
        SetTicked(*AddStockRow(*m_list, stock), false);
    QPushButton* remove = MakeButton("从板块中删除", this, [this, shownFrom] { RemoveFrom(*shownFrom); });
    remove->setEnabled(bool(shownFrom));
    m_buttons->insertWidget(1, remove);
}

CBatchOperateDlg::CBatchOperateDlg(const StockList& stocks)
    : TickedStocksDlg({"股票代码", "股票名称"}, "批量标记 ▼", nullptr)
{
    setWindowTitle(Format("从剪贴板监控到%d只股票信息", stocks.size()));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    for (const StockIndex stock : stocks)
        SetTicked(*AddStockRow(*m_list, stock), true);
}

void CBatchOperateDlg::RemoveFrom(BlockId block)
{
    if (Ticked().empty() || ShowMessageBox("你确定从当前板块中删除这些股票吗?", PromptIcon::Question,
                                           PromptButtons::OkCancel) != Button::Ok)
        return;
    bool removed = false;
    for (const StockIndex stock : Ticked())
        removed |= RemoveStockFromBlock(block, stock);
    if (removed) {
        AnnounceSectorContents();
        accept();
    }
}

CMarkManageDlg::CMarkManageDlg(QWidget* parent)
    : TickedStocksDlg({"股票代码", "股票名称", "标记"}, "更改标记 ▼", parent)
{
    setWindowTitle("标记管理");
    auto* marks = new QVBoxLayout;
    for (int mark = 1; mark <= kTextMark; ++mark) {
        m_shownMarks.push_back(MakeButton("标记" + MarkName(mark), this, &CMarkManageDlg::Refill));
        m_shownMarks.back()->setCheckable(true);
        marks->addWidget(m_shownMarks.back());
    }
    marks->addStretch();
    m_row->insertLayout(0, marks);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* row) { JumpToStock(RowValue(*row)); });
    resize(480, height());
}

void CMarkManageDlg::Refill()
{
    m_list->clear();
    for (int mark = 1; mark <= kTextMark; ++mark) {
        for (StockIndex stock = 0; m_shownMarks[mark - 1]->isChecked() && stock < g_stockTable->GetStockCount();
             ++stock) {
            if (g_stockTable->GetRecord(stock)->mark != mark)
                continue;
            QTreeWidgetItem* row = AddStockRow(*m_list, stock);
            row->setText(2, MarkName(mark));
            SetTicked(*row, false);
        }
    }
}
