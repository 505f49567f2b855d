// A list of Shenzhen and Shanghai securities with the buttons that add and remove some.
#pragma once

#include "terminal/core/securities/markets.h"

#include <QWidget>

class QTreeWidget;

class StockChooser : public QWidget {
public:
    StockChooser();

    StockList Stocks() const;
    void SetStocks(const StockList& stocks);
    void SetEditable(bool editable) { m_buttons->setEnabled(editable); }

private:
    void Add();

    QTreeWidget* m_list;
    QWidget* m_buttons;
};
