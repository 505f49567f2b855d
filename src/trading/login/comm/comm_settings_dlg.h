// "通讯设置": the trading centres, and the proxy and relay that lead to them.
#pragma once

#include "trading/controls/trade_dialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

// A centre that is added, changed or deleted is saved at once; the rest on OK.
class CCommSettingsDlg : public CTradeDialog {
public:
    explicit CCommSettingsDlg(QWidget* parent);

    void accept() override;

private:
    QWidget* MakeCentreGroup();
    QWidget* MakeProxyGroup();
    QLayout* MakeProtocolRow();
    QLayout* MakeRelayRow();
    void ListCentres(int selected);
    void UpdateInputs();

    void EditCentre(int index);
    void AddCentre();
    void DeleteCentre();
    void SearchFastestCentre();
    void OnRelaySwitched(bool on);
    void ChooseRelay();
    bool Save();

    QWidget* m_centreGroup = nullptr;
    QComboBox* m_centre = nullptr;
    QWidgetList m_needCentre;
    QCheckBox* m_searchAtLogin = nullptr;

    QCheckBox* m_useProxy = nullptr;
    QButtonGroup* m_protocol = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QWidgetList m_needProxy;
    QWidgetList m_needProxyLogin;

    QCheckBox* m_useRelay = nullptr;
    QWidget* m_chooseRelay = nullptr;
    int m_primaryRelay;
};
