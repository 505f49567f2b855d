// What every information view shares: the stock that it stands for, the tool bar it asks for, and the way the frame
// and the keyboard spirit hand it a stock.
//
// The stock is a pair of program-wide values (code, market) that the opener sets before it opens the view or sends
// it UM_SHOW_STOCK; the view reads them when it shows, and answers the frame's question for its stock from them.
#pragma once

#include "terminal/workspace/main_window.h"
#include "terminal/workspace/terminal_view.h"

class CTextPane;
class QMenu;

struct stock_pair {
    QString* code;
    int* market; // kAnyMarket: the first market that lists the code
};

class CInfoView : public CTerminalView {
    Q_OBJECT
public:
    CInfoView(stock_pair stock, ToolbarSet toolbar, QWidget* parent = nullptr);

    // The stock of the pair, when the security table has it.
    StockIndex GetCurrentStock() const override;
    // Sets the pair and shows it.
    bool ShowStock(StockIndex stock) override;
    void OnActivateView(bool active) override;
    ToolbarSet OwnToolbarSet() const override { return m_toolbar; }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    // "后退" and Esc: to the view that was in front before, else to the quote list.
    void GoBack();

protected:
    // Shows what the pair names now (UM_SHOW_STOCK).
    virtual void ShowStoredStock() = 0;
    virtual MsgResult OnQuoteAnswer(MsgParam /*channel*/) { return 0; }
    // The widget that takes the focus when the view comes to the front.
    virtual QWidget* FocusWidget() const { return nullptr; }

    // Select all, copy, the memo and the two search commands, on the view's text pane.
    void BindTextCommands(CTextPane& text, std::function<void()> search, std::function<void()> results);
    // "后退" at the top of a text's menu, above a separator.
    void InsertBackItem(QMenu& menu, const QString& caption);

    QString StoredCode() const { return *m_stock.code; }
    int StoredMarket() const { return *m_stock.market; }
    void SetStoredStock(const QString& code, int market);

private:
    stock_pair m_stock;
    ToolbarSet m_toolbar;
};
