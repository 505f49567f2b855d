// Adds a trading centre to connect.cfg, or changes one.
#pragma once

#include "trading/controls/trade_dialog.h"

class QLineEdit;

// Accepted when the centre has been saved.
class CTradeCenterEditDlg : public CTradeDialog {
public:
    // The index after the last of g_tradeHosts adds one.
    CTradeCenterEditDlg(int index, QWidget* parent);

    void accept() override;

private:
    void Refuse(QWidget* input, const QString& reason);

    const int m_index;
    QLineEdit* m_name;
    QLineEdit* m_address;
    QLineEdit* m_port;
    CColorLabel* m_status;
};

// Keeps what is typed; a text that is not a port, digits up to the last port, does not fit (FitsInput), and is
// refused with PortRefusalText.
QLineEdit* MakePortEdit(const QString& name, uint16_t port, QWidget* parent);
QString PortRefusalText();

inline constexpr char kCommSaveFailedText[] = "保存通讯设置失败!";
