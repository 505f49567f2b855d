#include "terminal/info/info_view.h"

#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/info/text_pane.h"
#include "terminal/workspace/launching.h"
#include "terminal/workspace/view_registry.h"

#include <QMenu>

CInfoView::CInfoView(stock_pair stock, ToolbarSet toolbar, QWidget* parent)
    : CTerminalView(parent), m_stock(stock), m_toolbar(toolbar)
{}

StockIndex CInfoView::GetCurrentStock() const
{
    const QString code = StoredCode();
    if (code.isEmpty())
        return kNoStock;
    const stock_code_record* record = g_stockTable->FindRecord(code, StoredMarket());
    return record ? g_stockTable->GetIndex(record) : kNoStock;
}

bool CInfoView::ShowStock(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record)
        return false;
    SetStoredStock(record->Code(), record->market);
    ShowStoredStock();
    return true;
}

void CInfoView::SetStoredStock(const QString& code, int market)
{
    *m_stock.code = code;
    *m_stock.market = market;
}

void CInfoView::OnActivateView(bool active)
{
    if (!active)
        return;
    if (QWidget* focus = FocusWidget())
        focus->setFocus();
}

MsgResult CInfoView::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    switch (message) {
    case UM_SHOW_STOCK: ShowStoredStock(); return 1;
    case UM_HQ_ANSWER: return OnQuoteAnswer(wParam);
    default: return 0;
    }
}

void CInfoView::BindTextCommands(CTextPane& text, std::function<void()> search, std::function<void()> results)
{
    const auto hasSelection = [&text] { return text.HasSelection(); };
    Bind(CMD_SELECT_ALL_TEXT, {[&text] { text.selectAll(); }});
    Bind(CMD_COPY_TEXT, {[&text] { text.copy(); }, hasSelection});
    Bind(CMD_ADD_TO_MEMO, {[&text] { AppendToSystemMemo(text.SelectedText()); }, hasSelection});
    Bind(CMD_TEXT_SEARCH, {std::move(search)});
    Bind(CMD_SEARCH_RESULTS, {std::move(results)});
}

void CInfoView::GoBack()
{
    if (CTerminalView* previous = g_viewRegistry.PreviousView(); previous && previous != this)
        g_viewRegistry.SetActive(previous);
    else
        ShowViewByType(kGridView);
}

void CInfoView::InsertBackItem(QMenu& menu, const QString& caption)
{
    QAction* back = new QAction(caption, &menu);
    connect(back, &QAction::triggered, this, &CInfoView::GoBack);
    menu.insertAction(menu.actions().value(0), back);
    menu.insertSeparator(menu.actions().value(1));
}
