// "交易明细": the trades of one security in a parameter test, or the bars where a condition held.
#pragma once

#include "terminal/tools/test_trades.h"

#include <QDialog>
#include <QStringList>

class QTreeWidget;

struct stock_code_record;

// 时间, 类型, 价格(元) in the decimals of the security (which may be null), 交易量(股), 收益(元).
QStringList TradeDetailTexts(const test_trade_record& trade, const stock_code_record* security);

// Opened on its own copy of the records of one security; it goes when its owner goes, and deletes itself when
// closed.
class CTradeDetailDlg : public QDialog {
public:
    CTradeDetailDlg(std::vector<test_trade_record> records, const stock_code_record* security, const QString& title,
                    QWidget* parent);

    QTreeWidget& List() const { return *m_list; }

private:
    // The prices in the decimals of the security, which is looked at only here.
    void FillList(const stock_code_record* security);

    std::vector<test_trade_record> m_records;
    QTreeWidget* m_list;
};
