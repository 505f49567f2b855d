// "基金开户" and "理财开户": the customer's data on file, completed or changed, goes to a fund or wealth-product
// company with the application for an account.
#pragma once

#include "libs/trade_records/record.h"
#include "trading/pages/trade_view.h"

class CTradeButton;
class QComboBox;
class QLabel;
class QLineEdit;
struct fund_account_form;

class CFundAccountOpenView : public CTradeView {
public:
    explicit CFundAccountOpenView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    // The customer's data is asked for at every opening.
    bool RefreshesOnOpening() const override { return true; }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    bool ForWealth() const { return Id() == PageId::OpenWealthAccount; }
    QString Title() const { return ForWealth() ? "理财开户" : "基金开户"; }
    QComboBox* AddChoice(const QString& name, const QStringList& entries);
    QLineEdit* AddEdit(const QString& name, int maxLength);

    void OnRefresh();
    void FillCompanies();
    void OnCompanyChosen();
    void Query();
    void Submit();
    void Send(const fund_account_form& form);
    void OnAnswer();
    void ShowCustomerData(const WtLine& line);
    void ShowIdentity(bool editable);

    QLabel* m_customerNumber;
    QLabel* m_name;
    QLineEdit* m_nameEdit;
    QLabel* m_idNumber;
    QLineEdit* m_idEdit;
    QLabel* m_companyLabel;
    QComboBox* m_company;
    QLabel* m_holderLabel;
    QComboBox* m_holder;
    QComboBox* m_statementDelivery;
    QComboBox* m_sex;
    QComboBox* m_openingKind;
    QLabel* m_companyAccountLabel;
    QLineEdit* m_companyAccount;
    QLineEdit* m_email;
    QLineEdit* m_address;
    QLineEdit* m_mobile;
    QLineEdit* m_postcode;
    QLineEdit* m_phone;
    QLineEdit* m_workPhone;
    QLineEdit* m_homePhone;
    QLineEdit* m_fax;
    QComboBox* m_occupation;
    QComboBox* m_education;
    QLineEdit* m_annualIncome;
    CTradeButton* m_submit;

    QString m_companiesOf; // the account whose companies the combo lists
    bool m_submitting = false;
    QString m_customerData; // as the data on file has it, and sent back so
};
