// "修改密码": the customer changes the trading password or the fund password of the current account.
#pragma once

#include "trading/controls/soft_key_fields.h"
#include "trading/pages/trade_view.h"
#include "trading/session/sealed_password.h"

#include <array>

class CSafeEdit;
class CTradeButton;
class QComboBox;
class QLabel;

class CChangePasswordView : public CTradeView {
public:
    explicit CChangePasswordView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    enum class Kind { Trading, Fund };

    QString KindName() const { return m_kind == Kind::Trading ? "交易密码" : "资金密码"; }
    void OnKindChosen();
    void OnActivated();
    void OnRequestEnded();
    void Submit();
    bool CheckInput();
    void OnAnswer();

    QComboBox* m_kinds;
    std::array<QLabel*, 3> m_labels;
    CSafeEdit* m_current;
    CSafeEdit* m_new;
    CSafeEdit* m_confirmation;
    CTradeButton* m_change;
    CTradeButton* m_keyboard;
    SoftKeyFields m_softKeys{this};
    Kind m_kind = Kind::Trading;
    // What was sent, until its answer says whether it holds.
    sealed_password m_sentPassword;
};
