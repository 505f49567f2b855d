// The two forms of the security-service page. They gather and check input; the page sends it.
#pragma once

#include "trading/controls/soft_key_fields.h"
#include "trading/login/security/security_rules.h"
#include "trading/session/requests/service_requests.h"

#include <QGroupBox>

class QFormLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// "修改认证口令"
class CChangePassPhraseForm : public QGroupBox, public MessageReceiver {
    Q_OBJECT

public:
    explicit CChangePassPhraseForm(QWidget* parent);

    void Clear();
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

signals:
    void Submitted(const sealed_password& oldPhrase, const sealed_password& newPhrase);

private:
    void Submit();

    CSafeEdit* m_old;
    CSafeEdit* m_new;
    CSafeEdit* m_confirmation;
    SoftKeyFields m_softKeys{this};
};

// "申请更高级别安全服务"
class CSecurityApplyForm : public QGroupBox {
    Q_OBJECT

public:
    explicit CSecurityApplyForm(QWidget* parent);

    // Starts afresh, with the highest service that can be applied for.
    void Offer(const security_services& services);
    void Clear();

signals:
    // The user has confirmed it.
    void Submitted(const security_application& application);
    void Cancelled();

private:
    void OnKindChosen();
    void Submit();
    bool CheckPassPhrase();

    QRadioButton* m_forPassPhrase;
    QRadioButton* m_forCertificate;
    QFormLayout* m_form;
    CSafeEdit* m_phrase;
    CSafeEdit* m_confirmation;
    QLineEdit* m_code;
    QLabel* m_note;
};
