// What the bank transfer and the bank balance pages share: the account's banks, the bank's and the fund password with
// the on-screen keyboard, the currency, and a form that shows only the rows that the chosen bank asks for.
#pragma once

#include "trading/controls/soft_key_fields.h"
#include "trading/pages/trade_view.h"
#include "trading/session/requests/service_requests.h"

#include <optional>

class CSafeEdit;
class CTradeButton;
class QComboBox;
class QGridLayout;
class QLabel;
struct bank_entry;

// The passwords that a bank operation asks for.
struct bank_passwords {
    bool fund = false;
    bool bank = false;
};

// The bank's own word on them: 0 none, 1 the fund password, 2 the bank's, 3 both. Any other mode says nothing.
std::optional<bank_passwords> PasswordsOfMode(int mode);

class CBankPage : public CTradeView {
public:
    void EnableActions(bool enable) override;
    // Empties both passwords and the operation's own input.
    void ResetInput(bool keepCode, bool setFocus) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    struct page_texts {
        const char* bankLabel;
        const char* currencyLabel;
        const char* submitText;
        const char* currencyKey; // of newmodem.ini [MONEY]: the currency that was used last
        const char* bankPasswordMissing;
    };

    CBankPage(PageId id, const page_texts& texts);

    // Rows above the bank's, which never move. Call before Finish.
    void AddFixedRow(const QString& caption, QWidget* field);
    // The row of the operation's own value, with its unit label, and the fields that Enter walks through, the last
    // of which submits: the leading ones before the bank's, the trailing ones after the currency. Ends the building.
    void Finish(QWidget* valueLabel, QWidget* value, std::vector<QWidget*> leading,
                const std::vector<QWidget*>& trailing);

    // Whether the account's bank list has that field, which then tells the passwords of an operation.
    static bool BankListCarries(FieldId id);
    // The bank's mode for the operation, when the account's dictionary says that the bank list carries it.
    virtual std::optional<int> ModeOfBank(const bank_entry& bank) const = 0;
    // Else the settings tell.
    virtual bank_passwords PasswordsBySettings() const = 0;
    // The settings that tell which password the on-screen keyboard types into first.
    virtual bank_passwords KeyboardSettings() const { return PasswordsBySettings(); }
    // Where the focus goes when the page opens and no password is asked for.
    virtual QWidget* FirstInput() const { return m_bank; }
    virtual void ClearValue() = 0;
    virtual void Submit() = 0;
    virtual void OnAnswer() = 0;
    virtual void OnRequestEnded();

    // Shows the rows that the chosen bank and operation ask for, packed from the top.
    void ArrangePasswordRows();
    // The bank, the passwords and the currency, once the bank is chosen and each password asked for is given.
    std::optional<bank_access> TakeAccess();
    // The currency's number, kept for the next opening.
    void RememberCurrency(const bank_access& access) const;
    // The first of the password fields that is shown, else the fallback.
    void FocusFirstField(QWidget* fallback);
    QString UnitText() const;

    QComboBox* Banks() const { return m_bank; }

private:
    struct form_row {
        std::vector<QWidget*> widgets; // label, field and, for some, a unit
        bool shown = true;
    };

    void OnActivated();
    void OnBanksLoaded(bool loaded);
    void OnBankChanged();
    void OnKeyboardButton();
    void FillBanks();
    const bank_entry* SelectedBank() const;
    void ShowRow(form_row& row, bool shown);
    void PackRows();

    const page_texts m_texts;
    QGridLayout* m_grid;
    QComboBox* m_bank;
    QLabel* m_bankPasswordLabel;
    CSafeEdit* m_bankPassword;
    CTradeButton* m_keyboard;
    QLabel* m_fundPasswordLabel;
    CSafeEdit* m_fundPassword;
    QComboBox* m_currency;
    QLabel* m_unit;
    CTradeButton* m_submit;
    std::vector<form_row> m_rows; // in their order on the form: bank password, fund password, currency, value
    int m_firstPlace = 0;         // of the rows that move
    QString m_banksOf;            // the account whose banks the combo lists
    bool m_fundFocusedLast = false;
    SoftKeyFields m_softKeys{this};
};
