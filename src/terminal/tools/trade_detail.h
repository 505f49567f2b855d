// "交易明细": the trades of one security in a parameter test, or the bars where a condition held.
#pragma once

#include "terminal/tools/test_trades.h"

#include <QDialog>
#include <QStringList>

class QTreeWidget;

// 时间, 类型, 价格(元), 交易量(股), 收益(元).
QStringList TradeDetailTexts(const test_trade_record& trade);

// Opened on its own copy of the records; it goes when its owner goes, and deletes itself when closed.
class CTradeDetailDlg : public QDialog {
public:
    CTradeDetailDlg(std::vector<test_trade_record> records, const QString& title, QWidget* parent);

    QTreeWidget& List() const { return *m_list; }

private:
    void FillList();

    std::vector<test_trade_record> m_records;
    QTreeWidget* m_list;
};
