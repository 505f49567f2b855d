#include "terminal/warnings/pages/condition_pages.h"

#include "platform/format.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/pickers/select_stock_dialog.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/warnings/engine/warning_checks.h"
#include "terminal/warnings/pages/condition_dialogs.h"
#include "terminal/warnings/signal_icons.h"
#include "terminal/workspace/navigation.h"

#include <QGridLayout>
#include <QLabel>
#include <QShortcut>

namespace {

QString PriceText(float price)
{
    return price > kMinPrice ? Format("%7.3f", price) : "-";
}

} // namespace

bool AddPriceWarning(StockIndex stock)
{
    if (FindStockWarnEntry(stock) >= 0)
        return true;
    if (g_priceWarnList.size() >= kMaxPriceWarnings)
        return false;
    price_warn_entry& entry = g_priceWarnList.emplace_back();
    entry.code = g_stockTable->GetRecord(stock)->Code();
    entry.market = g_stockTable->GetRecord(stock)->market;
    return true;
}

CAbsWarnPage::CAbsWarnPage(QTreeWidget* list, const QString& subject, const QString& hint, const QString& clearQuestion)
    : m_list(list)
{
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumSize(420, 260);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CAbsWarnPage::ModifySelected, Qt::QueuedConnection);
    new QShortcut(Qt::Key_Delete, m_list, this, &CAbsWarnPage::RemoveSelected, Qt::WidgetShortcut);
    const auto clear = [this, clearQuestion] {
        if (m_list->topLevelItemCount() > 0 &&
            ShowMessageBox(clearQuestion, PromptIcon::Question, PromptButtons::OkCancel) == Button::Ok) {
            m_list->selectAll();
            RemoveSelected();
        }
    };

    QVBoxLayout* buttons = MakeButtonColumn({MakeButton("添加" + subject, this, &CAbsWarnPage::Add),
                                             MakeButton("修改设置", this, &CAbsWarnPage::ModifySelected),
                                             MakeButton("删除" + subject, this, &CAbsWarnPage::RemoveSelected),
                                             MakeButton("清空列表", this, clear)});
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_list, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(new QLabel(hint), 1, 0);
}

void CAbsWarnPage::Refill(int selectedPosition)
{
    m_list->clear();
    FillList();
    for (QTreeWidgetItemIterator row(m_list); *row; ++row)
        if (RowValue(**row) == selectedPosition)
            m_list->setCurrentItem(*row);
}

void CAbsWarnPage::ModifySelected()
{
    if (const QTreeWidgetItemIterator row(m_list, QTreeWidgetItemIterator::Selected); *row)
        Modify(RowValue(**row));
}

void CAbsWarnPage::RemoveSelected()
{
    for (int row = m_list->topLevelItemCount(); row-- > 0;)
        if (m_list->topLevelItem(row)->isSelected())
            Remove(RowValue(*m_list->topLevelItem(row)));
    Refill();
}

CPriceWarnPage::CPriceWarnPage()
    : CAbsWarnPage(MakeList({"股票代码", "股票名称", "昨收价", "上破价", "下破价"}, 1), "股票", "可修改上破下破价",
                   "你确定清除所有预警股票吗？")
{
    setWindowTitle("预警股票");
    Refill(0);
}

void CPriceWarnPage::FillList()
{
    for (int position = 0; const price_warn_entry& entry : g_priceWarnList) {
        const stock_code_record* record = g_stockTable->FindRecord(entry.code.Text(), entry.market);
        const TradeHint hint = entry.upperHint != TradeHint::None ? entry.upperHint : entry.lowerHint;
        AddRow(*m_list, HintIcon(hint),
               {entry.code.Text(), record ? record->Name() : QString(), PriceText(g_stockTable->GetPrevClose(record)),
                PriceText(entry.upperPrice), PriceText(entry.lowerPrice)},
               position++);
    }
}

void CPriceWarnPage::Add()
{
    if (g_priceWarnList.size() >= kMaxPriceWarnings) {
        ShowMessageBox("预警股票数太多，不能再添加!", PromptIcon::Information);
        return;
    }
    CSelectStockDlg dialog({}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!std::ranges::all_of(dialog.Stocks(), AddPriceWarning))
        ShowMessageBox(Format("仅加入了前面%d只股票.", kMaxPriceWarnings), PromptIcon::Information);
    Refill(int(g_priceWarnList.size()) - 1);
    if (dialog.Stocks().size() == 1 && OffersTradeHints())
        Modify(FindStockWarnEntry(dialog.Stocks().front()));
}

void CPriceWarnPage::Modify(int position)
{
    const price_warn_entry entry = g_priceWarnList[position];
    const StockIndex stock = g_stockTable->FindIndex(entry.code.Text(), entry.market);
    if (stock == kNoStock)
        return;
    JumpToStock(stock);
    CPriceWarnDlg dialog(*g_stockTable->GetRecord(stock), entry, CPriceWarnDlg::Caller::Page, this);
    if (dialog.exec() == QDialog::Accepted)
        g_priceWarnList[position] = dialog.Entry();
    Refill(position);
}

void CPriceWarnPage::Remove(int position)
{
    g_priceWarnList.erase(g_priceWarnList.begin() + position);
}

CFormulaWarnPage::CFormulaWarnPage()
    : CAbsWarnPage(MakeList({"预警公式", "公式参数"}, 0), "公式", "在公式前打勾启用", "你确定清除所有预警公式条件吗？")
{
    setWindowTitle("公式设置");
    Refill();
    connect(m_list, &QTreeWidget::itemChanged, this,
            [this](const QTreeWidgetItem* row) { m_ticks[RowValue(*row)] = IsTicked(*row); });
}

OptionPage::Write CFormulaWarnPage::Take()
{
    for (const auto& [slot, ticked] : m_ticks)
        g_formulaWarnTable[slot].enabled = ticked;
    return {};
}

void CFormulaWarnPage::FillList()
{
    const QSignalBlocker notTheUser(m_list);
    for (int slot = 0; slot < int(g_formulaWarnTable.size()); ++slot) {
        formula_warn_condition& condition = g_formulaWarnTable[slot];
        const tag_INDEXINFO* formula = BindFormulaSlot(condition);
        if (!formula)
            continue;
        QStringList values;
        for (size_t i = 0; i < formula->params.size(); ++i)
            values << Format("%d", condition.parameters[i]);
        SetTicked(*AddRow(*m_list, SignalIcon("hit"), {formula->Title(), values.join(", ")}, slot),
                  m_ticks.contains(slot) ? m_ticks[slot] : condition.enabled != 0);
    }
}

void CFormulaWarnPage::Add()
{
    int slot = int(g_formulaWarnTable.size()) - 1;
    while (slot >= 0 && !g_formulaWarnTable[slot].IsFree())
        --slot;
    if (slot < 0)
        ShowMessageBox("预警公式条件太多，不能再添加!", PromptIcon::Information);
    else
        Modify(slot);
}

void CFormulaWarnPage::Modify(int position)
{
    formula_warn_condition& condition = g_formulaWarnTable[position];
    const bool enabled = condition.IsFree() || condition.enabled;
    CFormulaWarnDlg dialog(condition, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    condition = dialog.Condition();
    condition.enabled = enabled;
    Refill(position);
}

void CFormulaWarnPage::Remove(int position)
{
    g_formulaWarnTable[position] = {};
    m_ticks.erase(position);
}
