// 通讯设置: the host lists, the proxy, the relay and what is connected by itself. OK saves them all.
#pragma once

#include "libs/proxy/proxy_settings.h"
#include "terminal/controls/widgets/keeping_spin_box.h"

#include <QDialog>

class CHostListEditor;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;

class CCommSetDlg : public QDialog {
public:
    explicit CCommSetDlg(QWidget* parent = nullptr);

    void accept() override;

private:
    QWidget* LayOutProxy();
    QLayout* LayOutSwitches();
    QLayout* LayOutButtons();
    void UpdateControls();
    void OnRelayClicked(bool on);
    void ChooseRelay();
    void TestProxy();
    proxy_settings Proxy() const;

    int m_primaryRelay;
    CHostListEditor* m_quoteHosts;
    CHostListEditor* m_infoHosts;
    QGroupBox* m_useProxy;
    QButtonGroup* m_kinds;
    QLineEdit* m_address;
    KeepingSpinBox* m_port;
    QWidget* m_credentials;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QCheckBox* m_autoLogo;
    QCheckBox* m_autoConnectInfo;
    QCheckBox* m_fastestHost;
    QCheckBox* m_useDs;
    QCheckBox* m_autoConnectChat;
    QCheckBox* m_useRelay;
    QPushButton* m_testProxy;
    QPushButton* m_chooseRelay;
};
