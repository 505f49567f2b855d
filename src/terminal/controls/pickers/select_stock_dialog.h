// The dialog in which the user chooses securities from a category or a sector.
#pragma once

#include "terminal/core/securities/records.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QTabBar;

struct StockChoice {
    enum Purpose { Stocks, Overlay, Benchmark, Comparison };

    Purpose purpose = Stocks;
    bool single = false;
    // An overlay or a comparison opens on the securities related to this one, with this market's index selected.
    const stock_code_record* current = nullptr;
    int preselectedMarket = MARKET_SH;
    bool offerDsMarkets = true;
};

// The two market indexes, the index that an ETF tracks, and the other securities of the same company.
StockList ListRelatedStocks(const stock_code_record* current);

class CSelectStockDlg : public QDialog {
public:
    explicit CSelectStockDlg(const StockChoice& choice = {}, QWidget* parent = nullptr);

    // After OK: in list order, and never empty.
    const StockList& Stocks() const { return m_result; }
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab {
        QString title;
        QStringList categories;
        std::function<StockList(int category)> stocksOf;
    };

    static std::vector<Tab> TabsFor(const StockChoice& choice);
    void LayOut(bool single);
    void ShowCategories();
    void ShowStocks();

    std::vector<Tab> m_tabs;
    QTabBar* m_tabBar;
    QListWidget* m_categories;
    QListWidget* m_stocks;
    StockList m_result;
};
