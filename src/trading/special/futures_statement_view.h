// The futures settlement statement of a day or of a month of this year, as the centre writes it, line by line.
#pragma once

#include "trading/pages/trade_view.h"

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QRadioButton;
struct statement_query;

class CFuturesStatementView : public CTradeView {
public:
    explicit CFuturesStatementView(PageId id);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void ShowKind();
    statement_query Query(int position) const;
    void OnQuery();
    void OnAnswerArrived();
    void Fail(const QString& text);

    QRadioButton* const m_daily;
    QRadioButton* const m_monthly;
    QDateEdit* const m_day;
    QComboBox* const m_month;
    QComboBox* const m_printSize;
    QPlainTextEdit* const m_text;
    QWidget* m_queryButton = nullptr;

    QStringList m_lines;
    int m_received = 0;
    bool m_loading = false;
    int m_dateKey = 0;
};

void RegisterFuturesStatementPage();
