// The form for a futures pre-set order: contract, direction, open or close, hedging, trading code, price and lots,
// with the contract's quote and the day's limits. It gives back the finished record.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/special/futures_contracts.h"
#include "trading/special/parked_orders.h"

class CColorLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CFuturesParkedOrderEditDlg : public CTradeDialog {
public:
    // Adds an order, or changes `stored`.
    CFuturesParkedOrderEditDlg(const std::optional<futures_parked_order>& stored, QWidget* parent);

    // After OK: dated today, not yet sent.
    const futures_parked_order& Record() const { return m_record; }

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    void accept() override;

private:
    void RequestQuote();
    void OnQuote(const trade_answer& answer);
    void SetReadyState(bool ready);
    void ShowProblem(QWidget* input, const QString& text);

    QComboBox* const m_direction;
    QComboBox* const m_openClose;
    QComboBox* const m_contract;
    QLabel* const m_name;
    QCheckBox* const m_hedge;
    QComboBox* const m_tradingCode;
    QLabel* const m_limitUp;
    QLabel* const m_limitDown;
    QLabel* const m_prevClose;
    QLabel* const m_last;
    QLineEdit* const m_price;
    QLineEdit* const m_quantity;
    CColorLabel* const m_status;
    QWidget* m_ok = nullptr;

    CFuturesContracts m_contracts;
    QString m_askedContract;
    bool m_limitsFromCentre = false;
    futures_parked_order m_record;
};
