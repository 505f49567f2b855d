// The login dialog's first two rows: account type, branch or bank, and the account with its remembered ones.
#pragma once

#include "trading/login/accounts/account_box.h"
#include "trading/login/accounts/account_rules.h"

class QCheckBox;
class QGridLayout;
class QLabel;

class CAccountEntry : public QObject {
public:
    // The inputs become children of the dialog, and show what the last login left.
    CAccountEntry(QWidget* dialog, int accountLimit);

    // Labels in column 0, inputs in column 1, the box "记住帐号" in column 2.
    void AddRows(QGridLayout& grid) const;
    // In the order in which they stand.
    std::vector<QWidget*> Fields() const;
    CAccountBox* Box() const { return m_box; }
    QCheckBox* ProtectBox() const { return m_protect; }

    // AccountType::None when the broker offers no type.
    AccountType Type() const;
    entered_account Choice() const;
    void SelectBranch(int index);
    // In g_branchConfig.banks; -1 for none.
    int BankIndex() const;
    bool LacksAreaCode() const;

    // The account's full form and its branch. Nothing when it belongs to none.
    std::optional<branch_match> CompleteAccount(const QString& account) const;

private:
    void FillCombos();
    void Restore(const last_selections& last);
    void OnTypeChanged();
    void SetAccountType(AccountType type);
    void ApplySavedEntry(const saved_account& entry);
    void CompleteTypedAccount();
    const branch_office* SelectedOffice() const;

    QComboBox* m_type;
    QComboBox* m_branch; // the banks, where the broker has any
    QLabel* m_label;
    CAccountBox* m_box;
    QCheckBox* m_remember;
    QCheckBox* m_protect;
    bool m_branchFirst;
};
