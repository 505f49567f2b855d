// The form on which the user enters a stock pre-set order, or changes a stored one. It asks the centre for the
// security's quote, warns of a price outside the day's limits, and hands the finished record to its keeper.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/special/parked_orders.h"

#include <functional>

class CColorLabel;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

// Whether a pre-set order may be made at that price: the user is asked where it lies beyond the day's limits.
bool MayParkAtThisPrice(QWidget* dialog, const QString& code, double price, const parked_limits& limits);

class CParkedOrderEditDlg : public CTradeDialog {
public:
    // Gives the record to `keep` at OK, dated today. The form closes once `keep` says it is done with the record;
    // otherwise it stays as typed, so that a record not kept is never lost without a word.
    using Keeper = std::function<bool(const parked_order&)>;

    // Adds an order, or changes `stored`.
    CParkedOrderEditDlg(const std::optional<parked_order>& stored, Keeper keep, QWidget* parent);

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
    Keeper m_keep;
};
