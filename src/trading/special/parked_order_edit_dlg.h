// The form on which the user enters a stock pre-set order, or changes a stored one. It asks the centre for the
// security's quote, warns of a price outside the day's limits, and gives back the finished record.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/special/parked_orders.h"

class CColorLabel;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

class CParkedOrderEditDlg : public CTradeDialog {
public:
    // Adds an order, or changes `stored`.
    explicit CParkedOrderEditDlg(const std::optional<parked_order>& stored, QWidget* parent);

    // After OK: dated today.
    const parked_order& Record() const { return m_record; }

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    void accept() override;

private:
    void ApplyCode();
    void RequestQuote();
    void OnQuote(const trade_answer& answer);
    void ClearQuote();
    void SetReadyState(bool ready);
    void ShowProblem(QWidget* input, const QString& text);
    QWidget* CurrentDirection() const;

    QComboBox* const m_holder;
    QLineEdit* const m_code;
    QLabel* const m_name;
    QButtonGroup* const m_direction;
    QLabel* const m_limitUp;
    QLabel* const m_limitDown;
    QLabel* const m_prevClose;
    QLabel* const m_last;
    QLineEdit* const m_price;
    QLineEdit* const m_quantity;
    QLabel* const m_unitLabel;
    CColorLabel* const m_status;
    QWidget* m_ok = nullptr;

    ParkedUnit m_unit = ParkedUnit::Shares;
    bool m_limitsFromCentre = false;
    QString m_askedCode;
    parked_order m_record;
};
