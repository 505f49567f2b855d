// "证书管理": shows the certificates of this machine, and imports, exports and deletes them.
#pragma once

#include "trading/controls/trade_dialog.h"

class QComboBox;
class QLabel;

class CCertManageDlg : public CTradeDialog {
public:
    explicit CCertManageDlg(QWidget* parent);

    void reject() override;

private:
    QLayout* MakeForm();
    void ListFiles(const QString& selected);
    void ShowFields();
    // Tells the user when there is none.
    bool RequireCertificate() const;

    void ChangePassword();
    void Import();
    void Export();
    void Delete();

    QComboBox* m_files;
    std::vector<QLabel*> m_values;
};
