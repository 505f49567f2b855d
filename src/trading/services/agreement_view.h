// "开通业务": the customer reads one of the broker's business agreements and opens or cancels it.
#pragma once

#include "trading/pages/trade_view.h"

class CTradeButton;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;

// The names that the centre's protocolname lists, in their order; one without a comma lists nothing.
QStringList AgreementNames(const QString& setting);

class CAgreementView : public CTradeView {
public:
    explicit CAgreementView(PageId id);

    void EnableActions(bool enable) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    enum class Operation { Open = 0, Cancel = 1 };

    void OnActivated();
    void OnChosen();
    void Act(Operation operation);
    void OnAnswer();

    QComboBox* m_names;
    QPlainTextEdit* m_text;
    QCheckBox* m_agreed;
    CTradeButton* m_open;
    CTradeButton* m_cancel;
    int m_shownIndex = -1; // whose text was asked for last
    Operation m_operation = Operation::Open;
};
