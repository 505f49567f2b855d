// One function of the fundamental analysis as a list: one stock over the report periods (SINGLE), or a range of
// stocks chosen from a tab bar or a fixed group, one row a stock (MULTI). Above the list, a line names what it shows.
#pragma once

#include "terminal/info/finance_data.h"
#include "terminal/info/info_list.h"
#include "terminal/workspace/list_window.h"

#include <QWidget>

class CTabBar;

constexpr int kMaxFinanceListStocks = 6000;

class CFinanceListWnd : public QWidget {
    Q_OBJECT
public:
    CFinanceListWnd(const finance_function& function, CFinanceDataModule& data, QWidget* parent = nullptr);

    void SetStock(int market, const QString& code);
    // Refreshes only when the stock is another.
    void SetStockIfChanged(int market, const QString& code);
    void Refresh();
    // A range's command: a category, a sector, a user block or an additional market. False for any other.
    bool OnRangeCommand(int command);
    void SelectRange(ListId list);

    const CInfoList& List() const { return *m_list; }
    QString Title() const { return m_title; }
    QString HeadLine() const;
    CTabBar* TabBar() const { return m_tabs; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadFixedGroup();
    info_list_cell CellOf(const finance_column& column, const stock_code_record& stock, int period);

    const finance_function& m_function;
    CFinanceDataModule& m_data;
    const stock_code_record* m_stock = nullptr;
    QString m_title;
    CInfoList* m_list;
    CTabBar* m_tabs = nullptr;
    StockList m_stocks;
};
